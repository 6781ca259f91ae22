/*
 * Exercises PlistValue in both directions: values are written with toXml and read back with
 * fromXml, hand-written documents are parsed, and faulty ones must be refused. A refusal shows as
 * a null value together with a non-empty error string. The larger tests loop over a table of named
 * rows under SCOPED_TRACE, so a failure tells which row it came from. The tests share only the
 * roundTrip helper and keep no state between them, so their order does not matter.
 */
#include "platform/PlistValue.h"
#include "support/QStringPrinter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pass only writable values here: toXml gives empty bytes for text that XML cannot carry, and
// fromXml refuses an empty document. A parse error is reported with EXPECT, not ASSERT, because
// the function has to return a value; the caller then compares whatever came back.
PlistValue roundTrip(const PlistValue& v)
{
    QString error;
    const PlistValue back = PlistValue::fromXml(v.toXml(), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return back;
}

} // namespace

TEST(PlistValue, EveryKindRoundTripsWithItsKind)
{
    const QDateTime date(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    // The zone lies 3600 seconds east of UTC, so this is 22:59:58.125 UTC. QDateTime compares
    // moments and not zones, so the checks below need the milliseconds and the moment to survive,
    // but not the offset itself.
    const QDateTime dateWithMs(QDate(1999, 12, 31), QTime(23, 59, 58, 125), QTimeZone(3600));
    // Puts an integer, a text and a real into one array inside a dictionary, so kinds must also
    // survive below the top level.
    const PlistValue::Dictionary nested{{"inner", PlistValue(PlistValue::Array{1, "two", 3.5})}};
    const struct {
        const char* name;
        PlistValue value;
    } cases[] = {
        {"text", PlistValue("caf\u00e9 <&> \"quoted\" \t tab\r\nCRLF\rCR  two  spaces ")},
        {"empty text", PlistValue(QString())},
        {"integer", PlistValue(qint64(-9223372036854775807LL - 1))},
        {"integer max", PlistValue(std::numeric_limits<qint64>::max())},
        {"real 17 digits", PlistValue(0.1 + 0.2)},
        {"real whole", PlistValue(2.0)},
        {"real tiny", PlistValue(4.9406564584124654e-324)},
        {"real infinite", PlistValue(-std::numeric_limits<double>::infinity())},
        {"real nan", PlistValue(std::numeric_limits<double>::quiet_NaN())},
        {"true", PlistValue(true)},
        {"false", PlistValue(false)},
        {"date", PlistValue(date)},
        {"date with ms and offset", PlistValue(dateWithMs)},
        {"data", PlistValue(QByteArray("\x00\xff\x10 bytes", 9))},
        {"empty data", PlistValue(QByteArray())},
        {"array", PlistValue(PlistValue::Array{PlistValue(true), PlistValue("x"), PlistValue(PlistValue::Array{})})},
        {"dictionary", PlistValue(PlistValue::Dictionary{{"", PlistValue(1)}, {"a b", PlistValue(nested)},
                                                          {"empty", PlistValue(PlistValue::Dictionary{})}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlistValue back = roundTrip(c.value);
        // The kind has its own check so that a failure shows whether the kind or only the content
        // was lost.
        EXPECT_EQ(back.kind(), c.value.kind());
        // Equality has to treat two NaN reals as equal, or the "real nan" row would fail here: the
        // plain double comparison of NaN with itself is false.
        EXPECT_TRUE(back == c.value);
    }
    // The sum is 0.30000000000000004 and not 0.3. Writing only 15 significant digits would give
    // 0.3, which reads back as a different double.
    EXPECT_EQ(roundTrip(PlistValue(0.1 + 0.2)).toReal(), 0.1 + 0.2);
    // A whole real must be written so that it does not read back as the integer 2; the next line
    // checks the opposite case.
    EXPECT_EQ(roundTrip(PlistValue(2.0)).kind(), PlistValue::Kind::Real);
    EXPECT_EQ(roundTrip(PlistValue(2)).kind(), PlistValue::Kind::Integer);
    EXPECT_EQ(roundTrip(PlistValue(dateWithMs)).toDate(), dateWithMs);
}

TEST(PlistValue, KindsAreKeptApartAndGettersDoNotConvert)
{
    EXPECT_FALSE(PlistValue(1) == PlistValue(1.0));
    EXPECT_FALSE(PlistValue(true) == PlistValue(1));
    EXPECT_FALSE(PlistValue("1") == PlistValue(1));
    // A getter of the wrong kind gives an empty default instead of parsing the text. A caller that
    // must tell a stored 0 from a mismatch has to look at kind() first.
    EXPECT_EQ(PlistValue("12").toInteger(), 0);
    EXPECT_EQ(PlistValue(12).toText(), QString());
    EXPECT_TRUE(PlistValue().isNull());
    EXPECT_TRUE(PlistValue("x").kind() == PlistValue::Kind::Text); // not a Boolean from the pointer
}

TEST(PlistValue, ReadsAPlainDocument)
{
    // Besides one value of several kinds, this covers layout that must not matter: spaces around
    // the integer, data broken over indented lines, and a comment between the entries.
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>Name</key><string>Zorvath</string>
    <key>Count</key><integer> 42 </integer>
    <key>On</key><true/>
    <key>When</key><date>2001-01-01T00:00:00Z</date>
    <key>Blob</key><data>
        AAEC
        /w==
    </data>
    <!-- a comment -->
</dict>
</plist>)";
    QString error;
    const PlistValue v = PlistValue::fromXml(xml, &error);
    ASSERT_EQ(v.kind(), PlistValue::Kind::Dictionary) << error.toStdString();
    // A document-type line without declarations of its own, as standard
    // property lists carry; its external DTD is never loaded.
    QByteArray withDocType = xml;
    // The line goes in just before the root element, because the XML declaration has to stay first
    // in the document. Only the copy changes; xml itself is left as it was.
    withDocType.insert(withDocType.indexOf("<plist"),
                       "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"https://example.org/PropertyList-1.0.dtd\">\n");
    EXPECT_EQ(PlistValue::fromXml(withDocType, &error), v) << error.toStdString();
    const auto d = v.toDictionary();
    EXPECT_EQ(d.value("Name").toText(), "Zorvath");
    EXPECT_EQ(d.value("Count").toInteger(), 42);
    EXPECT_TRUE(d.value("On").toBool());
    EXPECT_EQ(d.value("When").toDate(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    // The length is given because the data starts with a zero byte, where a QByteArray made from
    // the bare literal would end.
    EXPECT_EQ(d.value("Blob").toData(), QByteArray("\x00\x01\x02\xff", 4));
}

TEST(PlistValue, RefusesBadDocuments)
{
    // Gives each attribute its own name, as in " a0='' a1=''" for a count of 2. Repeated names are
    // malformed XML and would be refused for that instead of for their number.
    const auto attributes = [](int count) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += " a" + QByteArray::number(i) + "=''";
        return text;
    };
    // The levels count the arrays alone, without the plist element: deep(2) gives two nested
    // arrays inside the root.
    const auto deep = [](int levels) {
        QByteArray xml = "<plist>";
        for (int i = 0; i < levels; ++i)
            xml += "<array>";
        for (int i = 0; i < levels; ++i)
            xml += "</array>";
        return xml + "</plist>";
    };
    const struct {
        const char* name;
        QByteArray xml;
    } cases[] = {
        {"DTD", R"(<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY x "boom">]><plist><string>&x;</string></plist>)"},
        {"empty internal subset", R"(<?xml version="1.0"?><!DOCTYPE plist []><plist><true/></plist>)"},
        {"subset after an external id",
         R"(<!DOCTYPE plist SYSTEM "p.dtd" [<!ENTITY x "boom">]><plist><string>&x;</string></plist>)"},
        // A document type without declarations defines no entity either.
        {"entity of an external DTD", R"(<!DOCTYPE plist SYSTEM "file:///etc/passwd"><plist><string>&x;</string></plist>)"},
        {"undeclared entity", "<plist><string>&x;</string></plist>"},
        {"truncated", "<plist><dict><key>a</key><string>b</string>"},
        {"not a plist", "<html><body/></html>"},
        {"empty", ""},
        {"two values", "<plist><true/><false/></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>"},
        {"bad integer", "<plist><integer>12x</integer></plist>"},
        {"integer too large", "<plist><integer>9223372036854775808</integer></plist>"},
        {"bad real", "<plist><real>1.5.2</real></plist>"},
        {"bad date", "<plist><date>yesterday</date></plist>"},
        {"bad data", "<plist><data>!!!</data></plist>"},
        {"unknown element", "<plist><set/></plist>"},
        {"element inside string", "<plist><string>a<b/></string></plist>"},
        {"too deep", deep(65)},
        {"crowded element", "<plist" + attributes(257) + "><true/></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh string for each row, so a message left by an earlier row cannot satisfy the
        // check below.
        QString error;
        EXPECT_TRUE(PlistValue::fromXml(c.xml, &error).isNull());
        EXPECT_FALSE(error.isEmpty());
    }
    // Together with the refused deep(65) above, this fixes the limit from both sides: 64 nested
    // arrays are the most that is accepted.
    EXPECT_EQ(PlistValue::fromXml(deep(64)).kind(), PlistValue::Kind::Array);

    // The refusals before the parser name their own reason.
    const struct {
        QByteArray xml;
        QString why;
    } reasons[] = {
        {R"(<?xml version="1.0"?><!DOCTYPE plist []><plist><true/></plist>)",
         "document type declarations are not accepted"},
        {"<plist" + attributes(257) + "><true/></plist>", "an element with more than 256 attributes"},
    };
    for (const auto& r : reasons) {
        QString error;
        EXPECT_TRUE(PlistValue::fromXml(r.xml, &error).isNull());
        // Compares the whole message, so rewording it means changing this table too. The 257
        // attributes are the first count above the 256 it names.
        EXPECT_EQ(error, r.why);
    }

    PlistValue::Limits small;
    // The document below is well formed and longer than 10 bytes, so only this limit can refuse
    // it.
    small.maxBytes = 10;
    QString error;
    EXPECT_TRUE(PlistValue::fromXml("<plist><string>longer than ten</string></plist>", &error, small).isNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST(PlistValue, BadValuesAreDroppedWhereTheCallerCollectsThem)
{
    // Holds five bad values: Big, the real and the set inside List, When and Blob. The element
    // inside the set goes with its parent and is not reported separately.
    const QByteArray xml = "<plist><dict>"
                           "<key>Big</key><integer>9223372036854775808</integer>"
                           "<key>Kept</key><integer>7</integer>"
                           "<key>List</key><array><real>x</real><string>s</string><set><a/></set></array>"
                           "<key>When</key><date>yesterday</date>"
                           "<key>Blob</key><data>!!!</data>"
                           "</dict></plist>";
    QStringList dropped;
    QString error;
    // Passing a list as the last argument turns refusal into dropping. Without it, an integer of
    // this size or an unknown element refuses the whole document, as in the test above.
    const PlistValue v = PlistValue::fromXml(xml, &error, {}, &dropped);
    ASSERT_EQ(v.kind(), PlistValue::Kind::Dictionary) << error.toStdString();
    // A dropped value takes its key along, while List stays with the one item that was good.
    const PlistValue::Dictionary expected{{"Kept", qint64(7)}, {"List", PlistValue::Array{"s"}}};
    EXPECT_EQ(v.toDictionary(), expected);
    // Stops the test on a wrong count, since the lines below index into the list. Entries follow
    // document order: 0 is Big, 1 the real, 2 the set.
    ASSERT_EQ(dropped.size(), 5) << dropped.join("|").toStdString();
    EXPECT_TRUE(dropped[0].contains("\"Big\" (bad <integer>)")) << dropped[0].toStdString();
    EXPECT_TRUE(dropped[2].contains("unknown element <set>")) << dropped[2].toStdString();

    // Malformed XML is refused whole all the same, and so is a bad value with nothing around it.
    EXPECT_TRUE(PlistValue::fromXml("<plist><dict><key>a</key><integer>1</dict></plist>", &error, {}, &dropped).isNull());
    EXPECT_TRUE(PlistValue::fromXml("<plist><integer>x</integer></plist>", &error, {}, &dropped).isNull());
    EXPECT_EQ(error, "line 1: bad <integer>");
}

TEST(PlistValue, TextThatXmlCannotCarryIsNotWritten)
{
    EXPECT_FALSE(PlistValue(QStringLiteral("bell\x07")).isWritable());
    // Nothing at all is written, rather than a document with the character left out.
    EXPECT_TRUE(PlistValue(QStringLiteral("bell\x07")).toXml().isEmpty());
    // Keys are checked as well as values.
    EXPECT_FALSE(PlistValue(PlistValue::Dictionary{{QStringLiteral("k\x01"), PlistValue(1)}}).isWritable());
    // A null value has no element to stand for it, so one inside a container makes the whole
    // container unwritable.
    EXPECT_FALSE(PlistValue(PlistValue::Array{PlistValue()}).isWritable());
    // Half of a surrogate pair is not a character. The emoji below is a complete pair in UTF-16,
    // so the check has to look at pairs and not refuse every surrogate unit.
    EXPECT_FALSE(PlistValue(QString(QChar(0xD800))).isWritable());
    EXPECT_TRUE(PlistValue(QStringLiteral("emoji \U0001F600")).isWritable());
}
