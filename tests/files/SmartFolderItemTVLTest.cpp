/*
 * Checks a file reference that can be stored as XML and later find its file again from a bookmark,
 * relative data, a URL, a shell path or a native path. The tests build references from a real
 * file, from hand-made XML or from bare text, then ask GetFile which item was found. Which forms
 * were tried, and in what order, is read from the debug log, which outlives each test. A mark in
 * the log therefore separates a step's own lines from earlier ones and has to be set just before
 * that step.
 */
#include "files/SmartFolderItemTVL.h"

#include "files/XMLData.h"
#include "files/XMLValueText.h"

#include "base/DebugLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh folder with one real save file, whose name has spaces so that the
// encoded forms differ from the plain path. Tests may move logMark forward to leave out the lines
// of their own preparation.
class SmartFolderItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = dir.path() + "/My Save (1).zv2";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<gamedata/>");
        logMark = CoreBasicUI::DebugLogLines().size();
    }
    // Debug-log lines written since the mark, oldest first.
    QStringList newLog() const
    {
        // The log is newest first, so the new lines stand at the front: with a mark of 10 and 13
        // lines now, the first 3 are taken and then turned round. This counts on the log only
        // growing after the mark.
        QStringList lines = CoreBasicUI::DebugLogLines().mid(0, CoreBasicUI::DebugLogLines().size() - logMark);
        std::reverse(lines.begin(), lines.end());
        return lines;
    }
    static QString storedForm(const QMap<QString, QString>& values)
    {
        QString xml = "<root>";
        // All six elements are written, and a form that the caller left out becomes an empty one.
        // Both arguments go in with a single arg call, which replaces in one pass, so percent
        // sequences inside an encoded value are not taken for placeholders.
        for (const char* name : {"rel_data", "url_path", "shell_path", "path", "backup_file_name", "mac_bookmark_data"})
            xml += QString("<%1>%2</%1>").arg(name, XMLValueText::EncodeURL(values.value(name)));
        return xml + "</root>";
    }
    QTemporaryDir dir;
    QString file;
    qsizetype logMark = 0;
};

} // namespace

TEST_F(SmartFolderItemTest, NothingGivesNull)
{
    // Null comes from empty input; text that leads nowhere still gives an object, as BareLocators
    // shows, so a non-null reference does not mean that a file was found.
    EXPECT_EQ(SmartFolderItemTVL::Create(""), nullptr);
    EXPECT_EQ(SmartFolderItemTVL::CreateFromFile(""), nullptr);
}

TEST_F(SmartFolderItemTest, StoredFormRoundTripsThroughTheBookmark)
{
    const auto ref = SmartFolderItemTVL::CreateFromFile(file);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ref->LocateMacBookmarkData.isEmpty());
    EXPECT_FALSE(ref->IsAccessingBookmark()); // no bookmark resolved yet
    const QString xml = ref->GetXML();

    const auto back = SmartFolderItemTVL::Create(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetFile(), file);
    // By now the reference restored from text has resolved its bookmark, unlike ref, which started
    // from the file itself.
    EXPECT_TRUE(back->IsAccessingBookmark());
    EXPECT_EQ(back->LocateMacBookmarkData, ref->LocateMacBookmarkData);
    EXPECT_EQ(back->LocatePath, file);
    EXPECT_EQ(back->LocateURLPath, QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
    EXPECT_EQ(back->LocateShellPath, SmartFolderItemTVL::ShellPathFor(file));
    EXPECT_EQ(back->BackupFileName, "My Save (1).zv2");
    EXPECT_EQ(back->GetFileDisplayName(), "My Save (1).zv2");
    EXPECT_TRUE(back->GetFileExists());

    // The bookmark identifies the user's file: it never reaches the log.
    const QString encodedBookmark = XMLValueText::EncodeURL(ref->LocateMacBookmarkData);
    // The search uses the encoded form because that is how the bookmark stands in the stored XML,
    // and it covers the whole log, not just the lines since the mark.
    for (const QString& line : CoreBasicUI::DebugLogLines())
        EXPECT_FALSE(line.contains(encodedBookmark));
}

TEST_F(SmartFolderItemTest, FormsAreTriedInOrderUntilOneFindsTheItem)
{
    const QString gone = dir.path() + "/gone.zv2";
    // The first form that leads to an existing item wins and later ones are not needed: URL before
    // native path in the first row, shell path before native path in the second. In the last row
    // the URL yields no item, so the missing native path is what remains.
    struct Case {
        QMap<QString, QString> forms;
        QString expected;
        QStringList logged;
    } cases[] = {
        {{{"url_path", QUrl::fromLocalFile(gone).toString()}, {"path", file}},
         file,
         {"Restoring file from URL path", "Restoring file from native path"}},
        {{{"shell_path", SmartFolderItemTVL::ShellPathFor(file)}, {"path", gone}},
         file,
         {"Restoring file from shell path"}},
        // Nothing exists: the last item found, which does not exist.
        {{{"url_path", "not a url"}, {"path", gone}}, gone,
         {"Restoring file from URL path", "Restoring file from native path"}},
    };
    for (const Case& c : cases) {
        const auto ref = SmartFolderItemTVL::Create(storedForm(c.forms));
        ASSERT_TRUE(ref);
        logMark = CoreBasicUI::DebugLogLines().size();
        // A reference whose item is gone resolves again from its forms.
        const auto copy = SmartFolderItemTVL::Create(storedForm(c.forms));
        EXPECT_EQ(copy->GetFile(), c.expected);
        QStringList restores = newLog().filter("Restoring");
        // A missing item makes GetFile go through the forms again and repeat their lines, so only
        // as many as one pass should write are compared.
        restores = restores.mid(0, c.logged.size());
        EXPECT_EQ(restores, c.logged);
    }
}

TEST_F(SmartFolderItemTest, BrokenBookmarkGivesNothingEvenWhenPathsWould)
{
    // A bookmark that is present but unreadable ends the search: the path beside it names an
    // existing file and still is not used as a substitute.
    const auto ref = SmartFolderItemTVL::Create(storedForm({{"path", file}, {"mac_bookmark_data", "garbage"}}));
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->GetFile().isEmpty());
    EXPECT_TRUE(newLog().filter("SmartFolderItemTVL.GetFile failed: ").size() >= 1);
    EXPECT_FALSE(ref->GetFileExists());
}

TEST_F(SmartFolderItemTest, BareLocators)
{
    // Text that is not XML is logged as such and then tried as a place. Finding the file fills in
    // its path forms, but not the bookmark, which CreateFromFile does capture.
    const auto fromPath = SmartFolderItemTVL::Create(file);
    ASSERT_TRUE(fromPath);
    EXPECT_EQ(fromPath->GetFile(), file);
    EXPECT_EQ(fromPath->LocatePath, file); // the file's own forms, captured
    EXPECT_TRUE(fromPath->LocateRelativeData.startsWith("zvrel:"));
    EXPECT_TRUE(fromPath->LocateMacBookmarkData.isEmpty());
    const QStringList log = newLog();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.first().startsWith("The string could not be parsed as XML."));
    EXPECT_TRUE(log.contains("Restoring file from shell path"));

    const auto fromURL = SmartFolderItemTVL::Create(QUrl::fromLocalFile(file).toString());
    EXPECT_EQ(fromURL->GetFile(), file);

    const auto nothing = SmartFolderItemTVL::Create("neither xml nor a place");
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->GetFile().isEmpty());
    EXPECT_EQ(nothing->GetFileDisplayName(), "unknown");
    EXPECT_EQ(nothing->GetFileKind(), "unknown");
    const XMLData xml = XMLData::CreateFromString(nothing->GetXML(), false);
    EXPECT_EQ(xml.GetElementName(), "root");
    // The wildcard getter passes over empty elements, so the child nodes are counted separately to
    // show that all six are written.
    EXPECT_EQ(xml.GetRawStrings("*").size(), 0); // six elements, all empty
    EXPECT_EQ(xml.GetNode("").childNodes().size(), 6);

    logMark = CoreBasicUI::DebugLogLines().size();
    // The part before the NUL is an existing path, yet it must not be found: only the
    // relative-data form is tried for such text.
    const auto withNul = SmartFolderItemTVL::Create(file + QChar(0) + "x");
    EXPECT_TRUE(withNul->GetFile().isEmpty());
    EXPECT_EQ(newLog().filter("Restoring"), QStringList{"Restoring file from relative data"});
}

TEST_F(SmartFolderItemTest, CaptureAndCopies)
{
    const auto ref = SmartFolderItemTVL::CreateFromFile(file);
    const QString missing = dir.path() + "/missing.zv2";
    ref->UpdateFromFile(missing);
    EXPECT_EQ(ref->GetFile(), file); // a missing item does not replace a capture

    const auto copy = ref->DuplicateMe();
    EXPECT_EQ(copy->GetFile(), file);
    EXPECT_EQ(copy->LocateMacBookmarkData, ref->LocateMacBookmarkData);
    // The copy carries the bookmark data but has answered GetFile without resolving it.
    EXPECT_FALSE(copy->IsAccessingBookmark());

    logMark = CoreBasicUI::DebugLogLines().size();
    EXPECT_EQ(ref->GetFile(), file);
    EXPECT_TRUE(newLog().isEmpty()); // answered from the live item without a line
    EXPECT_FALSE(ref->GetFileKind().isEmpty());
    // At 4 by 4 pixels against the 16 asked for, an equal result shows that the fallback comes
    // back unscaled.
    const QImage fallback(4, 4, QImage::Format_ARGB32);
    const auto gone = SmartFolderItemTVL::Create(storedForm({{"path", missing}}));
    EXPECT_EQ(gone->GetFileIcon(16, fallback), fallback);
}

TEST_F(SmartFolderItemTest, XMLDataGettersRestoreReferences)
{
    const auto ref = SmartFolderItemTVL::CreateFromFile(file);
    // The reference's XML is encoded once more so that its tags become plain text inside the outer
    // element. An empty element and a missing one both lead to the caller's default.
    const QString doc = "<r><ref>" + XMLValueText::EncodeURL(ref->GetXML()) + "</ref><empty/></r>";
    const XMLData x = XMLData::CreateFromString(doc, false);
    EXPECT_EQ(x.GetFile("ref", {}), file);
    ASSERT_TRUE(x.GetSmartFile("ref", nullptr));
    EXPECT_EQ(x.GetSmartFile("ref", nullptr)->GetFile(), file);
    EXPECT_EQ(x.GetFile("empty", "/default"), "/default");
    EXPECT_EQ(x.GetSmartFile("missing", ref), ref);
}
