/*
 * Checks the free functions that split and clean file names, format sizes, shorten and resolve
 * paths, word error codes, and fetch icons or reveal items. Most tests walk a table of inputs with
 * expected results, using non-fatal checks so that one run reports each failing row. The path test
 * works against the real home folder of the user running it, while the icon test keeps to a
 * temporary folder. The reveal handler and the debug log are shared state, so the handler is reset
 * after use and the log is read right after the call that writes to it.
 */
#include "files/FolderItemExtension.h"

#include "base/DebugLog.h"
#include "util/GlobalMethods.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace FolderItemExtension;

TEST(FileNames, ExtensionsAndNames)
{
    // The extension begins after the last dot, but a dot that opens the name does not count:
    // ".profile" has none, ".hidden.txt" has "txt". In each row withoutExtension followed by
    // withDot gives back the name, which is why "name." yields "." and not an empty text.
    struct Case {
        QString name;
        QString extension;
        QString withDot;
        QString withoutExtension;
    } cases[] = {
        {"archive.tar.gz", "gz", ".gz", "archive.tar"},
        {".profile", "", "", ".profile"},
        {".hidden.txt", "txt", ".txt", ".hidden"},
        {"README", "", "", "README"},
        {"name.", "", ".", "name"},
        {"Photo.JPG", "JPG", ".JPG", "Photo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExtension(c.name, false), c.extension) << c.name.toStdString();
        EXPECT_EQ(FileExtension(c.name, true), c.withDot) << c.name.toStdString();
        EXPECT_EQ(FileNameWithoutExtension(c.name), c.withoutExtension) << c.name.toStdString();
    }
    const QString long300(300, QLatin1Char('x'));
    // 250 characters kept plus the 5 of ".html" make 255, the longest name common Linux file
    // systems take.
    EXPECT_EQ(FileNameWithNewExtension(long300, ".html"), long300.left(250) + ".html");
    EXPECT_EQ(FileNameWithNewExtension("page.htm", ".html"), "page.html");
    EXPECT_EQ(CleanFileName("a:b/c"), "a_b_c");
    EXPECT_EQ(CleanFileName("a\\b*c<d>e|f?g\"h"), "a_b_c_d_e_f_g_h");
    EXPECT_EQ(CleanFileName("plain name.txt"), "plain name.txt");
}

TEST(FileNames, FormatFileSize)
{
    // Mode 0 picks a decimal unit by size and -1 a binary one; 1, 7 and 8 force bytes, GiB and TB,
    // and 10 gives an empty text. A size of exactly -1 means unknown in either mode tried, yet
    // -2048 is shown by its magnitude. The unit is chosen before rounding, so 999999 becomes 1,000
    // KB and not 1 MB.
    struct Case {
        double size;
        int mode;
        bool keepDecimal;
        QString text;
    } cases[] = {
        {-1, 0, true, "--"},      {-1, 5, false, "--"},         {1, 0, true, "1 byte"},
        {0, 0, true, "0 bytes"},  {999, 0, true, "999 bytes"},  {1000, 0, true, "1 KB"},
        {999999, 0, true, "1,000 KB"}, {1.5e6, 0, true, "1.5 MB"}, {2e6, 0, true, "2 MB"},
        {1.5e6, 0, false, "1 MB"},  {1048576, -1, true, "1 MiB"},  {-2048, -1, true, "2 KiB"},
        {1234567, 1, true, "1,234,567 bytes"}, {2.5e12, 8, true, "2.5 TB"}, {3 * 1073741824.0, 7, true, "3 GiB"},
        {1e15, 0, true, "1,000 TB"}, {5, 10, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFileSize(c.size, c.mode, c.keepDecimal), c.text) << c.size << " mode " << c.mode;
}

TEST(FileNames, PathsAndHome)
{
    const QString home = GlobalMethods::UserHomeActualTVL();
    ASSERT_FALSE(home.isEmpty());
    // This sibling's path starts with the same text as the home without lying inside it: for
    // /home/ann it is /home/annBeside, which must not turn into "~Beside".
    QDir().mkpath(home + "Beside");
    EXPECT_EQ(PathTVL(home + "/notes.txt", true), "~/notes.txt");
    EXPECT_EQ(PathTVL(home, true), "~/");
    EXPECT_EQ(PathTVL(home + "Beside", true), home + "Beside");
    EXPECT_EQ(PathTVL(home + "/notes.txt", false), home + "/notes.txt");
    EXPECT_EQ(PathTVL(home.toUpper() + "/x", true), home.toUpper() + "/x"); // case matters on Linux

    EXPECT_TRUE(PathTVL("", false).isEmpty());
    // The log keeps its newest line first, so this must run before anything else logs.
    EXPECT_EQ(CoreBasicUI::DebugLogLines().first(), "Failed to get native path for file: ");

    EXPECT_EQ(UNIXPathToAbsoluteTVL("/usr/share"), "/usr/share");
    EXPECT_EQ(UNIXPathToAbsoluteTVL("~"), home);
    EXPECT_EQ(UNIXPathToAbsoluteTVL("~/Saves"), home + "/Saves");
    EXPECT_EQ(UNIXPathToFolderItemTVL("~/Saves/../x"), QDir::cleanPath(home + "/x"));
    EXPECT_TRUE(UNIXPathToFolderItemTVL("relative/path").isEmpty());
}

TEST(FileNames, ErrorTexts)
{
    // The flag asks for the short form; without it an explanation follows after a blank line. Code
    // 7 has no explanation, so both forms come out alike.
    EXPECT_EQ(RetrieveFolderItemErrMsg(104, true), "FileInUse (Code 104).");
    EXPECT_EQ(RetrieveFolderItemErrMsg(104, false), "FileInUse (Code 104).\n\nThe file is in use.");
    EXPECT_EQ(RetrieveFolderItemErrMsg(-5000, false),
              "Access denied (-5000).\n\nThe current user does not have the applicable permissions to the file.");
    EXPECT_EQ(RetrieveFolderItemErrMsg(7, false), "Unknown File System Error (Code 7).");
    EXPECT_EQ(RetrieveFolderItemErrMsg(7, true), "Unknown File System Error (Code 7).");
    EXPECT_EQ(FolderItemErrorCodeFromErrno(EACCES), 102);
    EXPECT_EQ(FolderItemErrorCodeFromErrno(ENOSPC), -34);
}

TEST(FileNames, IconsAndReveal)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/notes.txt";
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(IconTVL(dir.path() + "/missing", 32).isNull());
    const QImage icon = IconTVL(file, 32);
    if (!icon.isNull()) { // the offscreen platform may have no icon theme at all
        EXPECT_LE(icon.width(), 64);
    }

    QStringList revealed;
    // The handler holds a reference to a local list, so it has to be cleared before the test
    // returns.
    SetRevealHandlerForTests([&revealed](const QString& item) { revealed << item; });
    RevealTVL(dir.path() + "/missing"); // only a beep
    RevealTVL(file);
    SetRevealHandlerForTests({});
    EXPECT_EQ(revealed, QStringList{file});
}

TEST(FileNames, SafeDownloadFileName)
{
    const QString fallback = "Fallback";
    const QString longBase(200, QLatin1Char('a'));
    // Characters outside the accepted set are dropped, not replaced, and leading dots go too; the
    // fallback steps in when nothing remains. The limit is 128 characters with the extension kept:
    // 124 plus the 4 of ".dmg".
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"Zorvath II 3.4.zip", "Zorvath II 3.4.zip"},
        {"Zorvath (3.4);.zip", "Zorvath 3.4.zip"},
        {"../../.bashrc", "bashrc"},
        {"..", fallback},
        {"", fallback},
        {"$%&", fallback},
        {"up\u202Edate.zip", "update.zip"},
        {"Übung-1_a.tar.gz", "Übung-1_a.tar.gz"},
        {"a/b\\c:d", "abcd"},
        {longBase + ".dmg", QString(124, QLatin1Char('a')) + ".dmg"},
        {longBase, QString(128, QLatin1Char('a'))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderItemExtension::SafeDownloadFileName(c.in, fallback), c.out) << c.in.toStdString();
}
