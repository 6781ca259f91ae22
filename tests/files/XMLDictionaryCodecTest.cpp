/*
 * Checks the conversion of a QVariantMap to XML text and back, in which a datatype attribute on
 * each element tells the reader what to build. Several tests run a map through both directions and
 * compare, and one gives the reader hand-written text. Both functions return an optional that is
 * empty when the text or map is refused as a whole, while a single unreadable value costs just
 * that value. Types may widen on the way, as whole numbers come back as 64-bit ones.
 */
#include "files/XMLExtension.h"

#include "files/SmartFolderItemTVL.h"
#include "files/XMLData.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace XMLExtension;

namespace {

// The EXPECT lines record a failure but do not stop, so an empty text or map stands in for a
// missing result and the caller's checks still run.
QVariantMap roundTrip(const QVariantMap& map)
{
    const std::optional<QString> xml = AsXMLStringTVL(map);
    EXPECT_TRUE(xml.has_value());
    const std::optional<QVariantMap> back = AsDictionaryFromXMLStringTVL(xml.value_or(QString()));
    EXPECT_TRUE(back.has_value());
    return back.value_or(QVariantMap());
}

} // namespace

TEST(XMLDictionaryCodec, EveryKindRoundTrips)
{
    // The half-transparent colour shows whether alpha survives, and the unequal sides whether
    // width and height keep their places.
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 128));
    const QDateTime when(QDate(2026, 12, 17), QTime(19, 28, 56), QTimeZone::utc());
    QVariantMap nested{{"Inner", QStringLiteral("value")}, {"Empty", QVariantMap()}};

    const QVariantMap map{
        {"Flag", true},
        {"Off", false},
        {"Tint", QColor(255, 128, 0, 64)},
        {"When", when},
        {"Real", 3.14159},
        {"Tiny", 1e-300},
        {"Third", 1.0 / 3.0},
        {"Int", 42},
        {"Big", qint64(9007199254740993LL)},
        {"Min", std::numeric_limits<qint64>::min()},
        {"Single", 0.1f},
        {"Text", QString::fromUtf8("<a & b>\n\xC3\xA9 \xF0\x9F\x99\x82")},
        {"EmptyText", QString()},
        {"Nested", nested},
        {"EmptyDict", QVariantMap()},
        {"List", QVariantList{QStringLiteral("key"), 7, QVariantList{}, QVariantMap{{"k", 1}}}},
        {"EmptyList", QVariantList()},
        {"Picture", picture},
    };
    const QVariantMap back = roundTrip(map);
    // A QVariantMap is sorted by key, so this finds lost or added keys whatever their order in the
    // text.
    EXPECT_EQ(back.keys(), map.keys());

    EXPECT_EQ(back["Flag"], true);
    EXPECT_EQ(back["Off"], false);
    EXPECT_EQ(back["Tint"].value<QColor>(), QColor(255, 128, 0, 64));
    EXPECT_EQ(back["When"].toDateTime(), when);
    // Exact equality asks for enough digits in the text: a double such as 1.0 / 3.0 can need 17
    // significant ones.
    for (const char* key : {"Real", "Tiny", "Third"}) {
        EXPECT_EQ(back[key].metaType().id(), QMetaType::Double) << key;
        EXPECT_EQ(back[key].toDouble(), map[key].toDouble()) << key; // exactly
    }
    // An int goes in and a 64-bit number comes back. Big is 2^53 + 1, which would change on its
    // way through a double, and Min has no positive counterpart in 64 bits, so it cannot be read
    // as digits first and negated afterwards.
    for (const char* key : {"Int", "Big", "Min"}) {
        EXPECT_EQ(back[key].metaType().id(), QMetaType::LongLong) << key;
        EXPECT_EQ(back[key].toLongLong(), map[key].toLongLong()) << key;
    }
    EXPECT_EQ(back["Single"].metaType().id(), QMetaType::Float);
    EXPECT_EQ(back["Single"].toFloat(), 0.1f);
    EXPECT_EQ(back["Text"], map["Text"]);
    // A null QString equals an empty one, so this does not tell the two apart.
    EXPECT_EQ(back["EmptyText"], QString());
    EXPECT_EQ(back["Nested"].toMap(), nested);
    // The type is compared because toMap() and toList() would also give something empty for an
    // invalid value.
    EXPECT_EQ(back["EmptyDict"].metaType().id(), QMetaType::QVariantMap);
    EXPECT_EQ(back["EmptyList"].metaType().id(), QMetaType::QVariantList);
    const QVariantList list = back["List"].toList();
    // Stops the test here if the size is wrong, since the indices below would then be out of
    // range.
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0], QStringLiteral("key"));
    EXPECT_EQ(list[1].toLongLong(), 7);
    EXPECT_EQ(list[2].metaType().id(), QMetaType::QVariantList);
    EXPECT_EQ(list[3].toMap()["k"].toLongLong(), 1);
    // QImage also compares the format, so the picture is brought back to the original one first.
    EXPECT_EQ(back["Picture"].value<QImage>().convertToFormat(QImage::Format_ARGB32), picture);
}

TEST(XMLDictionaryCodec, ReferencesAndTypedListsRoundTrip)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/notes.txt";
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    const QVariantMap back = roundTrip({{"Ref", QVariant::fromValue(SmartFolderItemTVL::CreateFromFile(file))},
                                        {"Ints", QVariant::fromValue(QList<int>{3, 1, 2})},
                                        {"Names", QStringList{"a", "b"}}});
    const auto ref = back["Ref"].value<std::shared_ptr<SmartFolderItemTVL>>();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->GetFile(), file);
    // The element type of a list is not kept: a QList<int> comes back as a QVariantList of 64-bit
    // numbers and a QStringList as one of strings. The order 3, 1, 2 stays.
    EXPECT_EQ(back["Ints"].toList(), QVariantList({qint64(3), qint64(1), qint64(2)}));
    EXPECT_EQ(back["Names"].toList(), QVariantList({"a", "b"}));
}

// A leading digit gets an underscore in front and a space becomes _r, so 12 turns into _12 and my
// key into my_rkey. Reading does not undo this, so a caller finds the value under the changed key.
// The expected names stand in the sort order of the map.
TEST(XMLDictionaryCodec, KeysBecomeElementNames)
{
    const std::optional<QString> xml = AsXMLStringTVL({{"12", 1}, {"my key", 2}, {"3rd", 3}, {"plain", 4}});
    ASSERT_TRUE(xml);
    const QVariantMap back = AsDictionaryFromXMLStringTVL(*xml).value();
    EXPECT_EQ(back.keys(), QStringList({"_12", "_3rd", "my_rkey", "plain"}));
    // Keys that no rewriting makes a name refuse the whole text.
    EXPECT_FALSE(AsXMLStringTVL({{".hidden", 1}}));
    EXPECT_FALSE(AsXMLStringTVL({{"a/b", 1}}));
    EXPECT_FALSE(AsXMLStringTVL({{"", 1}}));
}

TEST(XMLDictionaryCodec, ReadingForeignDocuments)
{
    const QString xml = "<root datatype=\"Dictionary\">"
                        "<B1 datatype=\"Boolean\">TRUE</B1><B2 datatype=\"boolean\">OFF</B2>"
                        "<B3 datatype=\"Boolean\">0.0</B3><B4 datatype=\"Boolean\">abc</B4>"
                        "<Red datatype=\"Color\">red</Red>"
                        "<S datatype=\"string\">%41</S>"
                        "<Plain>abc</Plain>"
                        "<Cur datatype=\"Currency\">12</Cur>"
                        "<D datatype=\"Dictionary\"><Cur datatype=\"Currency\">1</Cur><Skip>x</Skip></D>"
                        "<Arr datatype=\"Array\"><array_10 datatype=\"Integer\">10</array_10>"
                        "<array_9 datatype=\"Integer\">9</array_9><array_5>none</array_5>"
                        "<array_2 datatype=\"Integer\">2</array_2></Arr>"
                        "<Sql datatype=\"SQLDateTime\">2026-12-17 10:00:00</Sql>"
                        "<BadDate datatype=\"ISO8601TimeStampTVL\">soon</BadDate>"
                        "</root>";
    const QVariantMap back = AsDictionaryFromXMLStringTVL(xml).value();
    // The datatype is matched without regard to case, as B2 shows. For the value, false words and
    // zero are false, and unknown text such as abc is true.
    EXPECT_EQ(back["B1"], true);
    EXPECT_EQ(back["B2"], false);
    EXPECT_EQ(back["B3"], false);
    EXPECT_EQ(back["B4"], true);
    // A colour that cannot be read becomes black and keeps its key, unlike the unreadable date
    // below, whose key is left out.
    EXPECT_EQ(back["Red"].value<QColor>(), QColor(0, 0, 0));
    // Strings are URL-decoded, so %41 gives A. An element without a datatype is read as a string
    // here at the top level.
    EXPECT_EQ(back["S"], QStringLiteral("A"));
    EXPECT_EQ(back["Plain"], QStringLiteral("abc"));
    EXPECT_FALSE(back.contains("Cur")); // an unknown type is left out at the top level
    EXPECT_FALSE(back.contains("BadDate"));
    // Inside a dictionary the rules differ: an unknown type keeps its key with an invalid value,
    // and an element without a datatype is dropped.
    const QVariantMap d = back["D"].toMap();
    EXPECT_TRUE(d.contains("Cur"));
    EXPECT_FALSE(d["Cur"].isValid()); // a key without value inside a dictionary
    EXPECT_FALSE(d.contains("Skip"));
    // Items are ordered by the number in their names, giving 2, 9, 10. Sorting the names as text
    // would put array_10 first. The item without a datatype is left out.
    EXPECT_EQ(back["Arr"].toList(), QVariantList({qint64(2), qint64(9), qint64(10)}));
    // The text names no time zone, so it is taken as local time.
    EXPECT_EQ(back["Sql"].toDateTime(), QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
}

// An empty map still makes a document, a root without children, and reads back as an empty map.
// The empty optional is kept for text that is refused: no text, no XML, or a document that
// declares entities.
TEST(XMLDictionaryCodec, EmptyAndBrokenTexts)
{
    EXPECT_TRUE(AsXMLStringTVL({}).value().trimmed().endsWith("<root datatype=\"Dictionary\"/>"));
    const std::optional<QVariantMap> empty = AsDictionaryFromXMLStringTVL(AsXMLStringTVL({}).value());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(AsDictionaryFromXMLStringTVL(""));
    EXPECT_FALSE(AsDictionaryFromXMLStringTVL("not xml at all"));
    EXPECT_FALSE(AsDictionaryFromXMLStringTVL("<!DOCTYPE r [<!ENTITY e \"x\">]><r><a datatype=\"String\">&e;</a></r>"));
}

// The two directions treat depth differently: the writer refuses the whole map, while the reader
// keeps the upper levels.
TEST(XMLDictionaryCodec, NestingIsBounded)
{
    QVariantMap deep{{"leaf", 1}};
    for (int i = 0; i < kMaxNestingDepth + 2; ++i)
        deep = QVariantMap{{"d", deep}};
    EXPECT_FALSE(AsXMLStringTVL(deep));

    QString xml = "<root datatype=\"Dictionary\">";
    for (int i = 0; i < kMaxNestingDepth + 5; ++i)
        xml += "<d datatype=\"Dictionary\">";
    xml += "<leaf datatype=\"Integer\">1</leaf>";
    for (int i = 0; i < kMaxNestingDepth + 5; ++i)
        xml += "</d>";
    xml += "</root>";
    const std::optional<QVariantMap> back = AsDictionaryFromXMLStringTVL(xml);
    ASSERT_TRUE(back); // read, with the part beyond the bound left out
    int depth = 0;
    QVariant v = back->value("d");
    // Walks down the d keys until a value is no map, which is where the reader stopped or the
    // nesting ended.
    while (v.metaType().id() == QMetaType::QVariantMap) {
        ++depth;
        v = v.toMap().value("d");
    }
    // Only the upper bound is fixed here, not the exact level at which the cut falls.
    EXPECT_LE(depth, kMaxNestingDepth);
}
