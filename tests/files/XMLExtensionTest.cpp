/*
 * Checks the writing of XML: setters append named text elements to a node, and ApplyXMLFile saves
 * a whole document by way of a temporary file. Each test starts with a new document, a gamedata
 * root and a folder of its own, and what was saved is read back through XMLData. Failing saves are
 * produced by a fault function that picks the step and the error number. What the user is told is
 * then compared with the log and with the file left on disk.
 */
#include "files/XMLExtension.h"

#include "files/FolderItemExtension.h"
#include "files/XMLData.h"

#include "core/CoreBasicUI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace XMLExtension;

namespace {

// The box interceptor and the fault function outlive a single test. TearDown also runs after a
// failed ASSERT, so a fault set halfway through does not reach the next test.
class XMLWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& t) { shown << t; });
        // createElement makes an element that belongs to the document but is not yet in its tree,
        // so it has to be appended before toString() can show it.
        root = doc.createElement("gamedata");
        doc.appendChild(root);
    }
    void TearDown() override
    {
        CoreBasicUI::SetMsgBoxInterceptor({});
        FolderItemExtension::SetSafeSaveFaultForTests({});
    }
    QDomDocument doc;
    QDomElement root;
    QStringList shown;
    QTemporaryDir dir;
};

} // namespace

TEST_F(XMLWriterTest, SettersAppendOneTextElementEach)
{
    EXPECT_TRUE(SetInteger(root, "SceneID", -5));
    EXPECT_TRUE(SetBoolean(root, "Speech", true));
    EXPECT_TRUE(SetBoolean(root, "Music", false));
    EXPECT_TRUE(SetString(root, "Empty", "", false));
    EXPECT_TRUE(SetString(root, "Empty", "again", false)); // a second element, not a reuse
    // An indent of -1 writes no white space between the elements, so the text can be compared as a
    // whole.
    EXPECT_EQ(doc.toString(-1), "<gamedata><SceneID>-5</SceneID><Speech>True</Speech><Music>False</Music>"
                                "<Empty></Empty><Empty>again</Empty></gamedata>");
    // Index 3 is the first Empty, after SceneID, Speech and Music. Its empty text node is why it
    // is written as a pair of tags.
    EXPECT_EQ(root.childNodes().at(3).childNodes().size(), 1); // the empty text node is there
}

TEST_F(XMLWriterTest, EveryWrittenValueReadsBack)
{
    // A parser turns a bare CR into a line feed, so the plain value survives only if the CR is
    // written as a character reference.
    const QString tricky = QString::fromUtf8("<a & b> \"q\" 'x' \xC3\xA9\xF0\x9F\x99\x82 line\nend\r\ttab");
    // The two control characters are added one by one, because a zero inside the literal would end
    // it.
    const QString control = QString("bell") + QChar(7) + QChar(0) + "end";
    EXPECT_TRUE(SetString(root, "Encoded", tricky, true));
    EXPECT_TRUE(SetString(root, "Plain", tricky, false));
    EXPECT_TRUE(SetString(root, "Control", control, false));
    // With the last argument set, the value is stored URL-encoded, a less-than sign as %3C, and
    // has to be read with the decoding getter.
    EXPECT_TRUE(root.firstChildElement("Encoded").text().contains("%3C"));

    const XMLData back = XMLData::CreateFromString(doc.toString(), false);
    ASSERT_TRUE(back.Exists());
    EXPECT_EQ(back.GetURLDecodedString("Encoded", "", false), tricky);
    EXPECT_EQ(back.GetRawString("Plain", ""), tricky);
    EXPECT_EQ(back.GetRawString("Control", ""), "bellend"); // XML cannot hold those characters
}

// The names fail for different reasons: empty, a digit or dot in front, or a space, slash, markup
// sign or colon inside. The name is checked before anything is appended, so the root has no
// children after all these calls.
TEST_F(XMLWriterTest, InvalidElementNamesAreRefused)
{
    for (const char* name : {"", "1st", "my key", "a/b", ".hidden", "a<b", "x:y"})
        EXPECT_FALSE(SetString(root, QString::fromUtf8(name), "v", false)) << name;
    EXPECT_FALSE(SetString(QDomNode(), "ok", "v", false));
    EXPECT_EQ(root.childNodes().size(), 0);
    for (const char* name : {"SceneID", "_12", "my_rkey", "a.b-c", "\xC3\xA9t\xC3\xA9"})
        EXPECT_TRUE(IsValidElementName(QString::fromUtf8(name))) << name;
}

TEST_F(XMLWriterTest, ApplyXMLFileCreatesAndReplaces)
{
    const QString dest = dir.path() + "/Saved Game.zv2";
    SetInteger(root, "SceneID", 101);
    ASSERT_TRUE(ApplyXMLFile(doc, dest, false));
    EXPECT_EQ(XMLData::CreateFromFile(dest, true).GetInteger("SceneID", 0), 101);

    // Changes the text node in place. Another SetInteger would append a second SceneID, and the
    // getter, which takes the first, would still read 101.
    root.firstChildElement("SceneID").firstChild().setNodeValue("202");
    ASSERT_TRUE(ApplyXMLFile(doc, dest, false));
    EXPECT_EQ(XMLData::CreateFromFile(dest, true).GetInteger("SceneID", 0), 202);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList({"TVLTemp-*"}).isEmpty());
}

TEST_F(XMLWriterTest, ApplyXMLFileFailures)
{
    // An empty destination fails without a box, although false as the last argument otherwise lets
    // boxes appear.
    EXPECT_FALSE(ApplyXMLFile(doc, {}, false));
    EXPECT_TRUE(shown.isEmpty());

    const QString dest = dir.path() + "/game.zv2";
    EXPECT_FALSE(ApplyXMLFile(QDomDocument(), dest, false));
    EXPECT_EQ(shown, QStringList{"\"game.zv2\" to be saved as the source XML was null.\n\n"
                                 "Please inform us of this error."});

    // A failed replace keeps the old save.
    {
        QFile f(dest);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<gamedata><SceneID>1</SceneID></gamedata>");
    }
    // The document now holds 2 and the file on disk 1, so the number read back later tells whether
    // the old save survived.
    SetInteger(root, "SceneID", 2);
    // A write that fails (a full disk) leaves the old save and no temporary
    // file, and is told as what it is, in the box and in the log.
    FolderItemExtension::SetSafeSaveFaultForTests(
        [](FolderItemExtension::SafeSaveStep s) { return s == FolderItemExtension::SafeSaveStep::Write ? ENOSPC : 0; });
    shown.clear();
    EXPECT_FALSE(ApplyXMLFile(doc, dest, false));
    EXPECT_EQ(shown, QStringList{"The file \"game.zv2\" could not be saved.\n\n"
                                 "There is not enough free space on the disk of the folder \""
                                 + QFileInfo(dir.path()).fileName() + "\"."});
    const QString logged = CoreBasicUI::DebugLogLines().value(0);
    // The end of the temporary name is not fixed, so the comparison stops after TVLTemp-. It still
    // shows that the file was made in the folder of the save.
    EXPECT_TRUE(logged.startsWith("\"game.zv2\" to be saved as its temporary file could not be written.\n\n"
                                  "Please inform us of this error.\n\nError Number: "
                                  + QString::number(ENOSPC) + "\nError Message: No space left on device\nFile: "
                                  + dir.path() + "/TVLTemp-"))
        << logged.toStdString();
    EXPECT_EQ(XMLData::CreateFromFile(dest, false).GetInteger("SceneID", 0), 1);
    EXPECT_TRUE(QDir(dir.path()).entryList({"TVLTemp-*"}).isEmpty());

    // Here the temporary file is written but cannot take the place of the old save. The function
    // returns 0 for the other steps, which lets them go on. True as the last argument keeps the
    // box away, while the log still gets its line.
    FolderItemExtension::SetSafeSaveFaultForTests(
        [](FolderItemExtension::SafeSaveStep s) { return s == FolderItemExtension::SafeSaveStep::Rename ? EIO : 0; });
    shown.clear();
    EXPECT_FALSE(ApplyXMLFile(doc, dest, true));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(XMLData::CreateFromFile(dest, false).GetInteger("SceneID", 0), 1);
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().first().startsWith("Failed to delete pre-existing destination file."));
    EXPECT_TRUE(QDir(dir.path()).entryList({"TVLTemp-*"}).isEmpty()) << "a failed save removes its temporary file";

    // A folder that is not there is named in the box.
    FolderItemExtension::SetSafeSaveFaultForTests({});
    shown.clear();
    // Two folders are missing on this path, and the box names the upper one, nosuch, as deeper
    // could not exist without it.
    EXPECT_FALSE(ApplyXMLFile(doc, dir.path() + "/nosuch/deeper/game.zv2", false));
    EXPECT_EQ(shown, QStringList{"The file \"game.zv2\" could not be saved.\n\n"
                                 "The folder \"nosuch\" does not exist."});
}

// The temporary file is made beside the saved game: a temporary folder that
// takes no files (or is full) does not stop a save into a folder with room.
TEST_F(XMLWriterTest, ApplyXMLFileNeedsNothingOfTheTemporaryFolder)
{
    const QString dest = dir.path() + "/game.zv2";
    SetInteger(root, "SceneID", 7);
    // The array is null if the variable was not set. In that case it is removed again afterwards
    // instead of being set to an empty value.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc");
    // The result is kept and checked after TMPDIR is restored, since the variable holds for the
    // whole process.
    const bool saved = ApplyXMLFile(doc, dest, false);
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    EXPECT_EQ(XMLData::CreateFromFile(dest, false).GetInteger("SceneID", 0), 7);
    // Hidden files are listed too, so a leftover whose name starts with a dot would also be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"game.zv2"});
}
