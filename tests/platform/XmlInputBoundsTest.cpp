#include "platform/XmlInputBounds.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using XmlInputBounds::AttributesWithin;

TEST(XmlInputBounds, CountsAttributesOfStartTagsOnly)
{
    struct Case {
        const char* xml;
        bool within; // with at most two attributes per element
    } cases[] = {
        {"<r a='1' b=\"2\"><c x='=' y=\"==\"/></r>", true},   // "=" in values is no attribute
        {"<r a='1' b='2' c='3'/>", false},
        {"<r><!-- <x a=1 b=2 c=3> --><![CDATA[<y a=1 b=2 c=3>]]></r>", true},
        {"<?xml version='1.0' encoding='UTF-8' standalone='yes'?><r/>", true},
        {"<r>a = b = c = d</r>", true},                          // text is no tag
        {"<r a='1'/><s a='1' b='2'/><t a='1' b='2' c='3'/>", false},
        {"<r a='1' b='2' c='3", false},                         // an unclosed tag still counts
        {"<r a='unclosed = = =", true},
        // A document type without declarations is left to the reader; one with
        // an internal subset is refused (its attribute declarations cost the
        // parser as much as attributes do).
        {"<!DOCTYPE r SYSTEM \"r[1].dtd\"><r a='1'/>", true},
        {"<!DOCTYPE r [<!ATTLIST r a CDATA 'x'>]><r/>", false},
        {"<!DOCTYPE r PUBLIC '-//x//y' 'r.dtd' [ ]><r/>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AttributesWithin(QByteArrayView(c.xml), 2), c.within) << c.xml;
        EXPECT_EQ(AttributesWithin(QString::fromUtf8(c.xml), 2), c.within) << c.xml;
    }
}

TEST(XmlInputBounds, WideEncodingsAreDecodedBeforeTheCount)
{
    // U+3D3C holds the bytes of "<" and "=" in UTF-16; decoded, it is text.
    const QString text = QStringLiteral("<r a='1'>") + QString(300, QChar(0x3D3C)) + QStringLiteral("</r>");
    for (auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(text);
        EXPECT_TRUE(AttributesWithin(QByteArrayView(bytes), 2));
        QStringEncoder crowded(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray crowdedBytes = crowded.encode(QStringLiteral("<r a='1' b='2' c='3'/>"));
        EXPECT_FALSE(AttributesWithin(QByteArrayView(crowdedBytes), 2));
    }
}

TEST(XmlInputBounds, DeclaredEncodingsAreDecodedBeforeTheCount)
{
    // In UTF-7 "=" may be written "+AD0-": the parser still reads attributes.
    if (!QStringDecoder("UTF-7").isValid())
        GTEST_SKIP() << "no UTF-7 decoder here";
    const QByteArray crowded = "<?xml version='1.0' encoding='UTF-7'?><r a+AD0-'1' b+AD0-'2' c+AD0-'3'/>";
    QXmlStreamReader reader(crowded);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    ASSERT_EQ(reader.attributes().size(), 3) << reader.errorString().toStdString();
    EXPECT_FALSE(AttributesWithin(QByteArrayView(crowded), 2));
    EXPECT_TRUE(AttributesWithin(QByteArrayView("<?xml version='1.0' encoding='UTF-7'?><r a+AD0-'1' b+AD0-'2'/>"), 2));
    // A byte-order mark makes it UTF-8 whatever the declaration says.
    EXPECT_TRUE(AttributesWithin(QByteArrayView("\xEF\xBB\xBF" + crowded), 2));
    EXPECT_FALSE(AttributesWithin(QByteArrayView("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a='\xE9' b='' c=''/>"), 2));
}
