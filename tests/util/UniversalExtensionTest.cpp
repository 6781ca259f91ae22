/*
 * Covers conversions between text, numbers, bytes and variants, mostly through tables of input and
 * expected output. Reading is lenient: leading numbers are taken from messy text, broken encodings
 * are repaired, and unusable input gives 0 or an empty list instead of an error. URL decoding and
 * byte decoding work together, since unescaped bytes go through the same choice between UTF-8 and
 * Windows-1252. The last test checks that a window rectangle keeps its values through its raw byte
 * form.
 */
#include "util/UniversalExtension.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace UniversalExtension;

TEST(UniversalExtension, IntegerListsTravelAsDelimitedText)
{
    EXPECT_EQ(JoinIntegerArrayTVL({1, -2, 30}, ","), "1,-2,30");
    EXPECT_EQ(JoinIntegerArrayTVL({}, ","), "");

    // Each part yields its leading number cut toward zero, so "-2.9" gives -2 and " 7x" gives 7.
    // An empty part counts as 0, hence two entries for "5,", but an entirely empty text gives no
    // entries.
    struct Case {
        const char* text;
        QList<qint64> expected;
    } cases[] = {
        {"1,,3", {1, 0, 3}},
        {"5,", {5, 0}},
        {"2.9", {2}},
        {"-2.9", {-2}},
        {"abc", {0}},
        {" 7x,1e3", {7, 1000}},
        // Integers beyond a double's 53 bits are read exactly; overflow is held at the limits.
        {"9007199254740993,-9223372036854775808", {9007199254740993LL, std::numeric_limits<qint64>::min()}},
        {"1e30,-1e30", {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitIntegerArrayTVL(QString::fromUtf8(c.text), ","), c.expected) << c.text;
    // The part "0b2" reads as 0, which is why a beta version splits like its release.
    EXPECT_EQ(SplitIntegerArrayTVL("3.10.0b2", "."), (QList<qint64> {3, 10, 0}));
}

TEST(UniversalExtension, NumbersBeyondTheLengthCapAreNoNumber)
{
    // A full double in fixed notation (309 digits and a fraction) still reads.
    const QString longest = QString::number(1.7e308, 'f', 2);
    EXPECT_EQ(LeadingNumberTVL(longest), 1.7e308);
    const QString tooLong = QString(1025, u'1');
    EXPECT_EQ(LeadingNumberTVL(tooLong), 0.0);
    // Mere overflow would give the largest qint64, as 1e30 does above; 0 shows that text over the
    // length cap is not read as a number at all.
    EXPECT_EQ(LeadingIntegerTVL(tooLong + QStringLiteral(".5")), 0);
    EXPECT_EQ(LeadingIntegerTVL(QStringLiteral("0.") + QString(150000, u'0') + u'1'), 0);
}

TEST(UniversalExtension, OutsideBytesAreDecodedByTheirEvidence)
{
    // Lengths are passed where the bytes hold a NUL, since the literal would otherwise end there.
    // One invalid sequence makes the whole text Windows-1252: "ab\xc3" ends in an unfinished UTF-8
    // sequence, so the last byte becomes U+00C3.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"valid UTF-8 stays UTF-8", QByteArray("caf\xc3\xa9 \xe2\x82\xac"), QString::fromUtf8("caf\u00e9 \u20ac")},
        {"UTF-16LE with its mark", QByteArray("\xff\xfeh\0i\0", 6), QStringLiteral("hi")},
        {"UTF-16BE with its mark", QByteArray("\xfe\xff\0h\0i", 6), QStringLiteral("hi")},
        // A surrogate without its pair becomes U+FFFD, so that patterns still match.
        {"UTF-16LE, a high surrogate alone", QByteArray("\xff\xfeh\0\x3d\xd8i\0", 8), QString("h\uFFFDi")},
        {"UTF-16BE, a low surrogate alone", QByteArray("\xfe\xff\xde\x00\0h", 6), QString("\uFFFDh")},
        {"UTF-16LE, a pair stays", QByteArray("\xff\xfe\x3d\xd8\x00\xde", 6), QString::fromUtf8("\xF0\x9F\x98\x80")},
        // Without a mark, bytes that would pass as UTF-16 are still Windows-1252.
        {"no mark, not UTF-8", QByteArray("caf\xe9 \x80", 6), QString::fromUtf8("caf\u00e9 \u20ac")},
        {"truncated UTF-8 at the end", QByteArray("ab\xc3"), QString::fromUtf8("ab\u00c3")},
        {"NULs are removed", QByteArray("a\0b\0", 4), QStringLiteral("ab")},
        {"empty", QByteArray(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnsureUTF8EncodingTVL(c.bytes), c.expected) << c.name;
    EXPECT_EQ(EnsureUTF8EncodingTVL(QStringLiteral("x\u0000y")), "xy");
    // A low surrogate followed by a high one is the wrong order for a pair, so each is replaced on
    // its own.
    EXPECT_EQ(EnsureUTF8EncodingTVL(QString("x") + QChar(0xDC00) + QChar(0xD800)), "x\uFFFD\uFFFD");
}

TEST(UniversalExtension, UrlDecodingThenEncodingRepair)
{
    // A literal plus stays a plus and is not read as a space; only percent escapes are decoded.
    EXPECT_EQ(DecodingFromURLTVL("a%20b%2Bc+d"), "a b+c+d");
    EXPECT_EQ(DecodingFromURLTVL("caf%C3%A9"), QString::fromUtf8("caf\u00e9"));
    // A lone E9 byte is not valid UTF-8, so it falls back to Windows-1252 and gives the same
    // letter as the escape pair above.
    EXPECT_EQ(DecodingFromURLTVL("caf%E9"), QString::fromUtf8("caf\u00e9"));
}

TEST(UniversalExtension, SmallTexts)
{
    EXPECT_EQ(HexPadTVL("A"), "0A");
    EXPECT_EQ(HexPadTVL("FF"), "FF");
    EXPECT_EQ(HexPadTVL(""), "00");
    EXPECT_EQ(ToEnglishTVL(true), "Yes");
    EXPECT_EQ(ToEnglishTVL(false), "No");
}

TEST(UniversalExtension, Double2StrFollowsItsMasksWithoutLocale)
{
    // With -1, up to two decimals are kept and trailing zeros dropped: 2.999 gives "3" and 0.125
    // gives "0.13". Whole numbers then get no separators even when asked, so 1234 stays "1234". A
    // count of 2 is fixed, and -0.001 rounds to "0.00" without a minus sign.
    struct Case {
        double value;
        bool thousands;
        int decimals;
        const char* expected;
    } cases[] = {
        {1234, true, -1, "1234"},
        {1234.5, true, -1, "1,234.5"},
        {1234.5, false, -1, "1234.5"},
        {2.999, false, -1, "3"},
        {2.5, false, -1, "2.5"},
        {0.125, false, -1, "0.13"},
        {-7, false, -1, "-7"},
        {0.5, false, 2, "0.50"},
        {-3.7, false, 0, "-4"},
        {1.25, false, -2, "1"},
        {1234567.891, true, 1, "1,234,567.9"},
        {-0.001, false, 2, "0.00"},
        {1e15, false, -1, "1000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Double2StrTVL(c.value, c.thousands, c.decimals), QString::fromUtf8(c.expected))
            << c.value << " " << c.decimals;
}

TEST(UniversalExtension, ArrayValueFlattensListsOnly)
{
    EXPECT_TRUE(ArrayValueTVL(QVariant()).isEmpty());
    // Strings and byte arrays are sequences too, but they must not be split into characters.
    EXPECT_TRUE(ArrayValueTVL(QStringLiteral("abc")).isEmpty());
    EXPECT_TRUE(ArrayValueTVL(QByteArray("abc")).isEmpty());
    EXPECT_TRUE(ArrayValueTVL(QVariantMap {{"a", 1}}).isEmpty());

    EXPECT_EQ(ArrayValueTVL(QStringList {"b", "a"}), (QVariantList {"b", "a"}));
    const QVariantList nested = ArrayValueTVL(QVariantList {1, QVariant::fromValue(QList<qint64> {4, 5}), "x"});
    ASSERT_EQ(nested.size(), 3);
    // The inner list of qint64 comes out as a QVariantList, so callers need not know its original
    // element type.
    EXPECT_EQ(nested[1], QVariant(QVariantList {qint64(4), qint64(5)}));
    EXPECT_EQ(nested[2], QVariant("x"));
    const QVariantList maps = ArrayValueTVL(QVariantList {QVariantMap {{"k", "v"}}});
    ASSERT_EQ(maps.size(), 1);
    EXPECT_EQ(maps[0].toMap().value("k"), "v");
}

TEST(WindowDimensionsTVL, RawImageRoundTripsInBothByteOrders)
{
    // The -1 checks that the sign survives in both byte orders.
    const WindowDimensionsTVL d {10, -1, 800, 600};
    for (bool little : {true, false}) {
        WindowDimensionsTVL back;
        back.SetStringValue(little, d.StringValue(little));
        EXPECT_EQ(back, d) << little;
    }
    // The first field, 10, fills eight bytes with the lowest byte first.
    EXPECT_EQ(d.StringValue(true).left(8), QByteArray("\x0a\0\0\0\0\0\0\0", 8));
    WindowDimensionsTVL swapped = d;
    swapped.EndianSwap();
    // Swapping the fields and writing little-endian must give the same bytes as writing the
    // original big-endian.
    EXPECT_EQ(swapped.StringValue(true), d.StringValue(false));
}

} // namespace
