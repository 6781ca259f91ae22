/*
 * Checks the reading of XML through views: a view is made from a string or a file, and values are
 * fetched from it by path, with a default for what is not found. Most tests parse a small literal
 * and compare what the getters return, while others fill documents up to or beyond the limits. The
 * fixture collects message boxes and notes the length of the log, so that box and log can be
 * checked apart. A document that cannot be used gives an empty view instead of an error to handle.
 */
#include "files/XMLData.h"
#include "files/XMLQuery.h"

#include "core/CoreBasicUI.h"
#include "platform/XmlInputBounds.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Asks for no message box. A literal that does not parse gives an empty view, so a typing mistake
// in a test shows up as defaults.
XMLData view(const char* xml)
{
    return XMLData::CreateFromString(QString::fromUtf8(xml), false);
}

// The interceptor is shared by all tests and holds a pointer to this fixture, so TearDown has to
// remove it before the fixture is destroyed.
class XMLDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& t) { shown << t; });
        // The log may already hold lines of earlier tests, so only its growth from here on counts.
        logBefore = CoreBasicUI::DebugLogLines().size();
    }
    void TearDown() override { CoreBasicUI::SetMsgBoxInterceptor({}); }
    qsizetype newLogLines() const { return CoreBasicUI::DebugLogLines().size() - logBefore; }

    QStringList shown;
    qsizetype logBefore = 0;
};

} // namespace

// Both <b/> and <c></c> have no child node, so the value getters give the default as they do for
// the absent d. HasValue tells them apart: it is true for b because the element is there.
TEST_F(XMLDataTest, ChildlessElementsCountAsMissing)
{
    const XMLData x = view("<?xml version=\"1.0\"?><root><a>5</a><b/><c></c></root>");
    ASSERT_TRUE(x.Exists());
    EXPECT_EQ(x.GetElementName(), "root"); // the declaration is not the view's node
    EXPECT_EQ(x.GetInteger("a", 7), 5);
    for (const char* path : {"b", "c", "d"})
        EXPECT_EQ(x.GetInteger(path, 7), 7) << path;
    EXPECT_TRUE(x.HasValue("b"));
    EXPECT_FALSE(x.HasValue("d"));
    EXPECT_EQ(x.GetRawString("b", "dflt"), "dflt");
    EXPECT_TRUE(x.GetRawStrings("b").isEmpty());
}

TEST_F(XMLDataTest, TypedGettersReadTheirText)
{
    // The parser takes off one layer of escaping, so &amp;lt; reaches the getter as &lt; and it is
    // the getter that turns it into a less-than sign. In the same way &amp;h00FF8000 arrives as
    // &h00FF8000.
    const XMLData x = view("<r e=\"\"><i1>3.9</i1><i2>-3.9</i2><i3>abc</i3><i4>9007199254740993</i4>"
                           "<d>2.5e3xyz</d><u>%41%42</u><u8>caf%C3%A9%00</u8><h>&amp;lt;&#233;&amp;euro;</h>"
                           "<t0>0</t0><t1>86400</t1><col>&amp;h00FF8000</col><bad>red</bad>"
                           "<dup>1</dup><dup>2</dup></r>");
    // Fractions are cut toward zero, so 3.9 gives 3 and -3.9 gives -3. Text without a number gives
    // 0 and not the default 7, since the element has a value.
    EXPECT_EQ(x.GetInteger("i1", 7), 3);
    EXPECT_EQ(x.GetInteger("i2", 7), -3);
    EXPECT_EQ(x.GetInteger("i3", 7), 0);
    // The value is 2^53 + 1, which a double would round to 9007199254740992.
    EXPECT_EQ(x.GetInteger("i4", 7), 9007199254740993LL); // not read through a double
    // The number at the front counts and the rest is ignored: 2.5e3xyz gives 2500.
    EXPECT_EQ(x.GetDouble("d", 1.0), 2500.0);
    EXPECT_EQ(x.GetURLDecodedString("u", "dflt", false), "AB");
    EXPECT_EQ(x.GetURLDecodedString("u", "dflt", true), "AB");
    // C3 A9 is decoded as one UTF-8 character, and the %00 at the end is dropped.
    EXPECT_EQ(x.GetURLDecodedString("u8", "dflt", false), QString::fromUtf8("caf\xC3\xA9"));
    // The default comes back as it was given, without decoding.
    EXPECT_EQ(x.GetURLDecodedString("missing", "%41", false), "%41");
    EXPECT_EQ(x.GetHTMLDecodedString("h", "dflt"), QString::fromUtf8("&lt;\xC3\xA9&euro;").replace("&lt;", "<").replace("&euro;", QString(QChar(0x20AC))));
    EXPECT_EQ(x.GetDate("t0", {}), QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(x.GetDate("t1", {}), QDateTime(QDate(1970, 1, 2), QTime(0, 0), QTimeZone::utc()));
    // The text counts seconds from 1970 in UTC, but the result is in local time. QDateTime
    // compares moments, so the two checks above hold in every time zone.
    EXPECT_EQ(x.GetDate("t1", {}).timeSpec(), Qt::LocalTime);
    // The last six hex digits are red FF, green 80 and blue 00, thus 255, 128, 0. The leading 00
    // does not make the colour transparent.
    EXPECT_EQ(x.GetColor("col", Qt::blue), QColor(255, 128, 0));
    EXPECT_EQ(x.GetColor("bad", Qt::blue), QColor(Qt::blue));
    // An attribute with an empty value is found; GetAttribute treats empty as missing.
    EXPECT_EQ(x.GetRawString("@e", "dflt"), "");
    EXPECT_EQ(x.GetAttribute("e", "dflt"), "dflt");
    // Where several nodes match, a single value comes from the first one in document order.
    EXPECT_EQ(x.GetRawString("dup", ""), "1");
    EXPECT_EQ(x.GetRawStrings("dup"), QStringList({"1", "2"}));
}

// After parsing, the text is 200,000 lone ampersands followed by &lt;x. The lone ones have to stay
// as they are, and the one real entity at the end must still be found.
TEST_F(XMLDataTest, HTMLDecodingStaysLinearOnManyAmpersands)
{
    // Each "&" once searched the rest of the text for its ";".
    const XMLData x = view(qPrintable("<r><h>" + QString("&amp;").repeated(200000) + "&amp;lt;x</h></r>"));
    EXPECT_EQ(x.GetHTMLDecodedString("h", {}), QString(200000, u'&') + "<x");
}

// A QString already holds characters, so the encoding named in the declaration must not be
// applied: bytes taken as ISO-8859-1 would turn one accented letter into two characters.
TEST_F(XMLDataTest, TextIsReadAsTheCharactersItHolds)
{
    const XMLData x = XMLData::CreateFromString(
        QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><v>\xC3\xA9t\xC3\xA9</v><d>1e300</d></r>"),
        false);
    EXPECT_EQ(x.GetRawString("v", ""), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
    EXPECT_EQ(x.GetDate("d", fallback), fallback); // no date that far out
}

// Case does not matter, zero may be written as 0.0, and an empty attribute is false. Other text
// such as 2 or maybe is true. Each loop passes the opposite default, so a default returned in
// place of the value would fail.
TEST_F(XMLDataTest, BooleanWords)
{
    const XMLData x = view("<r f=\"\"><a>false</a><b>FALSE</b><c>No</c><d>off</d><e>0</e><g>0.0</g>"
                           "<h>true</h><i>yes</i><j>1</j><k>2</k><l>maybe</l></r>");
    for (const char* path : {"a", "b", "c", "d", "e", "g", "@f"})
        EXPECT_FALSE(x.GetBoolean(path, true)) << path;
    for (const char* path : {"h", "i", "j", "k", "l"})
        EXPECT_TRUE(x.GetBoolean(path, false)) << path;
    EXPECT_TRUE(x.GetBoolean("missing", true));
}

// An index counts within each parent: p/q[2] gives b alone, as the second p has one q, and
// ./p/q[1] gives a and c. A step up lists a parent once, so p/q/../@n gives 1 and 2 although the
// first p is reached from two children. A path with a leading slash starts above the root and has
// to name it.
TEST_F(XMLDataTest, QueryPaths)
{
    const XMLData x = view("<root id=\"r\"><p n=\"1\"><q>a</q><q>b</q></p><p n=\"2\"><q>c</q></p>"
                           "<s>mixed<z/>tail</s></root>");
    struct Case {
        const char* path;
        QStringList values;
    } cases[] = {
        {"p/q", {"a", "b", "c"}},
        {"p[2]/q", {"c"}},
        {"p/q[2]", {"b"}},
        {"*/@n", {"1", "2"}},
        {"p[1]/@n", {"1"}},
        {"p/q/../@n", {"1", "2"}},
        {"./p/q[1]", {"a", "c"}},
        {"s/text()", {"mixed", "tail"}},
        {"@id", {"r"}},
        {"/root/p[2]/q", {"c"}},
        {"p/q[9]", {}},
        {"p//q", {}}, // a malformed path selects nothing
        {"p/[1]", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(x.GetRawStrings(QString::fromLatin1(c.path)), c.values) << c.path;
    // A malformed path gives the default, as a missing element does.
    EXPECT_EQ(x.GetInteger("p[", 42), 42);
}

// All 100,000 children lead up to the same parent, which must be listed once. Going down again
// from that one parent therefore gives 100,000 nodes and not that many for each child.
TEST_F(XMLDataTest, StepsUpAndToAnAttributeStayLinearOnWideDocuments)
{
    // 100,000 siblings: a step up from each, or a named attribute among
    // hundreds, once compared every node with every other.
    const XMLData wide = view(qPrintable("<r>" + QString("<c/>").repeated(100000) + "</r>"));
    EXPECT_EQ(XMLQuery::Select(wide.GetNode(""), "c/..")->size(), 1);
    EXPECT_EQ(XMLQuery::Select(wide.GetNode(""), "c/../c")->size(), 100000);

    QString attrs = "<r";
    // The loop fills the element exactly to the limit, which must still be accepted. The check on
    // a200 needs that limit to be above 200.
    for (int i = 0; i < XmlInputBounds::kMaxAttributesPerElement; ++i)
        attrs += QStringLiteral(" a%1=\"%1\"").arg(i);
    const XMLData many = view(qPrintable(attrs + "/>"));
    EXPECT_EQ(many.GetRawString("@a200"), "200");
    EXPECT_EQ(many.GetRawStrings("@*").size(), XmlInputBounds::kMaxAttributesPerElement);
}

// GetArray ignores the case of the name and keeps a childless element as an empty string, giving
// a, "" and b. A path is exact about case and leaves the childless element out, so GetRawStrings
// gives just a. The third argument of GetArray asks for URL decoding.
TEST_F(XMLDataTest, ArraysAndSubViews)
{
    const XMLData x = view("<r><item>a</item><item/><other>x</other><ITEM>b</ITEM><enc>%41</enc></r>");
    EXPECT_EQ(x.GetArray("", "item", false, false), QStringList({"a", "", "b"}));
    EXPECT_EQ(x.GetArray("", "enc", true, false), QStringList({"A"}));
    EXPECT_EQ(x.GetRawStrings("item"), QStringList({"a"}));
    EXPECT_TRUE(x.GetNode("nothing").isNull());
    EXPECT_FALSE(x.GetXMLData("nothing").Exists());
    // An empty path stands for the view's own node, and so does a dot.
    EXPECT_EQ(x.GetXMLData("").GetElementName(), x.GetElementName());
    EXPECT_EQ(x.GetXMLData("other").GetRawString(".", ""), "x");
    EXPECT_EQ(x.GetXMLData("other").ToString().trimmed(), "<other>x</other>");
}

// An empty view answers like one in which nothing was found, so callers can read from it without
// asking Exists() first.
TEST_F(XMLDataTest, EmptyViewGivesDefaults)
{
    const XMLData x;
    EXPECT_FALSE(x.Exists());
    EXPECT_EQ(x.GetRawString("a", "d"), "d");
    EXPECT_EQ(x.GetInteger("a", 3), 3);
    EXPECT_EQ(x.GetDouble("a", 1.5), 1.5);
    EXPECT_TRUE(x.GetBoolean("a", true));
    EXPECT_EQ(x.GetURLDecodedString("a", "%20", false), "%20");
    EXPECT_TRUE(x.GetArray("", "a", true, true).isEmpty());
    EXPECT_TRUE(x.GetRawStrings("a").isEmpty());
    EXPECT_TRUE(x.GetNode("").isNull());
    EXPECT_FALSE(x.HasValue("a"));
    EXPECT_TRUE(x.ToString().isEmpty());
    EXPECT_TRUE(x.GetElementName().isEmpty());
    EXPECT_EQ(x.GetAttribute("a", "d"), "d");
    EXPECT_EQ(x.GetFile("a", "/d"), "/d");
    EXPECT_EQ(x.GetSmartFile("a", nullptr), nullptr);
    EXPECT_FALSE(x.GetXMLData("").Exists());
}

TEST_F(XMLDataTest, ParseFailuresAreReportedAsAsked)
{
    // Nothing to parse is no parse failure: an empty string leaves no log line, even with
    // reporting asked for.
    EXPECT_FALSE(XMLData::CreateFromString("", true).Exists());
    EXPECT_EQ(newLogLines(), 0);
    // Without reporting, a failure is still logged but brings no box.
    EXPECT_FALSE(XMLData::CreateFromString("<root><open></root>", false).Exists());
    EXPECT_EQ(newLogLines(), 1);
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().first().startsWith(
        "The string could not be parsed as XML.\n\nDefaults will be used if applicable.\n\nError Code: "));
    EXPECT_TRUE(shown.isEmpty());

    QTemporaryDir dir;
    // An empty name and a missing file bring no box either, whereas a file that is there but
    // malformed does.
    EXPECT_FALSE(XMLData::CreateFromFile({}, true).Exists());
    EXPECT_FALSE(XMLData::CreateFromFile(dir.path() + "/missing.zv2", true).Exists());
    EXPECT_TRUE(shown.isEmpty());
    const QString bad = dir.path() + "/Bad Game.zv2";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<gamedata><SceneID>5</gamedata>");
    f.close();
    EXPECT_FALSE(XMLData::CreateFromFile(bad, true).Exists());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith("The file \"Bad Game.zv2\" could not be read.\n\n"));
    EXPECT_TRUE(shown.first().contains("\n\nError Code:3"));
}

// A name that is no regular file is reported, not opened: a FIFO would block.
TEST_F(XMLDataTest, AFileThatIsNoRegularFileIsReportedNotOpened)
{
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/Piped.zv2";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Both names exist, so unlike a missing file each brings one box. The pipe has no writer, so
    // opening it would hang the test.
    for (const QString& name : {fifo, dir.path()}) {
        shown.clear();
        EXPECT_FALSE(XMLData::CreateFromFile(name, true).Exists()) << qPrintable(name);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains("could not be read.")) << qPrintable(shown.first());
    }
}

// Each document breaks a rule of its own: entities built from entities (lol3 stands for 10 times
// 10 copies), an entity from outside, one level too deep, too much text, and one attribute too
// many.
TEST_F(XMLDataTest, HostileDocumentsAreRefused)
{
    const QString laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                           "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                           "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
                           "<lolz><v>&lol3;</v></lolz>";
    const QString external = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                             "<r><v>&x;</v></r>";
    const QString deep = QString("<a>").repeated(XMLData::kMaxDocumentDepth + 1)
        + QString("</a>").repeated(XMLData::kMaxDocumentDepth + 1);
    // The text alone uses up the limit, and the 14 characters of the tags go beyond it.
    const QString huge = "<r><v>" + QString(XMLData::kMaxDocumentBytes, QLatin1Char('x')) + "</v></r>";
    QString tag = "<r";
    // The loop runs up to and including the limit, which makes one attribute more than allowed.
    for (int i = 0; i <= XmlInputBounds::kMaxAttributesPerElement; ++i)
        tag += QStringLiteral(" a%1=\"\"").arg(i);
    const QString crowded = tag + "/>";
    for (const QString* xml : {&laughs, &external, &deep, &huge, &crowded}) {
        EXPECT_FALSE(XMLData::CreateFromString(*xml, false).Exists());
        EXPECT_TRUE(CoreBasicUI::DebugLogLines().first().startsWith("The string could not be parsed as XML."));
    }
    // Exactly the greatest depth is still accepted, so together with the case one level deeper
    // this fixes the bound.
    const QString nested = QString("<a>").repeated(XMLData::kMaxDocumentDepth)
        + QString("</a>").repeated(XMLData::kMaxDocumentDepth);
    EXPECT_TRUE(XMLData::CreateFromString(nested, false).Exists());
}
