/*
 * Checks the Help menu's list of the maker's other apps, the enabling of Help items and the
 * release notes window. The fixture writes desktop entries into a temporary folder that the base
 * fixture has put on the data search path, and CreateBusinessMenu turns them into menu items, so
 * entries must be written before that call. Results are read back through the menu accessors, the
 * recorded messages and the debug log. Launching and the resource folders go through replaceable
 * hooks, which the tests put back before they end.
 */
#include "AppTestSupport.h"

#include "app/CoreWhiteLabel.h"
#include "files/FolderItemExtension.h"
#include "platform/DesktopApplications.h"
#include "update/wndVersionHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

class CoreWhiteLabelTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it points XDG_DATA_DIRS at dataDirs, and entries are looked
        // for in that folder's "applications" subfolder.
        AppFixture::SetUp();
        applications = dataDirs.filePath("applications");
        QDir().mkpath(applications);
        // A real program at a path other than the running one, so that an entry can stand for a
        // second copy of the game.
        QFile::copy("/bin/true", dataDirs.filePath("othergame"));
    }

    // Writes one entry file named after the id. " %F" is added to exec, so "true" becomes
    // "Exec=true %F"; extra is appended as it is and must bring its own line ends. The file is
    // closed on return, so its contents are on disk before the menu is built.
    void addEntry(const QString& id, const QString& name, const QString& exec, const QString& extra = {})
    {
        QFile f(applications + "/" + id + ".desktop");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + " %F\n" + extra).toUtf8());
    }

    QStringList captions() const
    {
        QStringList texts;
        for (MenuModelItem* item : HelpTavrel()->Children())
            texts << item->Text();
        return texts;
    }

    QString applications;
};

} // namespace

// The maker's other apps are listed by name; foreign apps, the running copy
// itself and entries without a program are not. A second copy of the game
// elsewhere is listed.
TEST_F(CoreWhiteLabelTest, TheMakersOtherAppsAreListedByName)
{
    // Quoted, so that a path with spaces still counts as one program in the Exec line.
    const QString self = "\"" + App::ExecutableFile() + "\"";
    addEntry("com.tavrelsw.Zeta", "Zeta Notes", "/bin/true");
    addEntry("com.tavrelsw.Alpha", "Alpha & Omega", "true");
    // There is no dot after "tavrelsw" here, yet the app is expected in the list: the id is
    // matched by its beginning, not by whole dotted parts.
    addEntry("com.tavrelswExtra", "Mid Tool", "/bin/true");
    addEntry("org.example.Other", "Another Vendor", "/bin/true");
    addEntry("com.tavrelsw.ZorvathII", "Zorvath II", self);
    addEntry("com.tavrelsw.ZorvathII-copy", "Zorvath II (old copy)", dataDirs.filePath("othergame"));
    addEntry("com.tavrelsw.Removed", "Removed", "/nonexistent/app");

    CoreWhiteLabel::CreateBusinessMenu();

    // The entries were added with Zeta first, so this order shows the sorting. The ampersand is
    // doubled because a single one would mark a keyboard mnemonic in a menu caption; the log line
    // below keeps the plain name.
    EXPECT_EQ(captions(), (QStringList{"Alpha && Omega", "Mid Tool", "Zeta Notes", "Zorvath II (old copy)"}));
    EXPECT_TRUE(HelpTavrel()->Visible());
    EXPECT_TRUE(HelpTavrelDivider()->Visible());
    auto* first = qobject_cast<CoreWhiteLabel::BusinessGenericAppMenuItemTVL*>(HelpTavrel()->ChildAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->BundleUID, "com.tavrelsw.Alpha");
    EXPECT_TRUE(first->Name().isEmpty()) << "no handler attached by name may reach it";
    // Each item enables itself at every menu update, whatever it was before.
    first->SetEnabled(false);
    MenuBarMain()->RefreshEnabling(nullptr);
    EXPECT_TRUE(first->Enabled());
    EXPECT_TRUE(HelpTavrel()->Enabled());

    QStringList launched;
    // Records the command and reports failure. It captures a local list by reference, so it has to
    // be replaced before the test returns.
    DesktopApplications::SetLauncherForTests([&](const QString& program, const QStringList& args) {
        launched << program + " " + args.join(' ');
        return false;
    });
    MenuBarMain()->Trigger(first, nullptr);
    DesktopApplications::SetLauncherForTests({});
    EXPECT_EQ(launched, QStringList{"gio launch " + applications + "/com.tavrelsw.Alpha.desktop"});
    EXPECT_TRUE(logHas("Could not start Alpha & Omega (" + applications + "/com.tavrelsw.Alpha.desktop)."))
        << "a launcher that fails is logged, not fatal";
}

// An entry's icon comes from an image file or the icon theme; an Icon= that
// names a FIFO gives no icon instead of blocking the start-up on its open.
TEST_F(CoreWhiteLabelTest, AnIconThatIsNoImageFileGivesNoIcon)
{
    // Opening a FIFO to read waits for a writer, and reading /dev/zero never reaches an end, so
    // trying either as an image could hang.
    const QString fifo = dataDirs.filePath("icon-pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    addEntry("com.tavrelsw.Piped", "Piped", "/bin/true", "Icon=" + fifo + "\n");
    addEntry("com.tavrelsw.Device", "Device", "/bin/true", "Icon=/dev/zero\n");

    CoreWhiteLabel::CreateBusinessMenu();

    // Both apps must still be listed without an icon; the count also keeps the loop from passing
    // on an empty menu.
    ASSERT_EQ(HelpTavrel()->ChildCount(), 2);
    for (MenuModelItem* item : HelpTavrel()->Children())
        EXPECT_TRUE(item->Icon().isNull()) << qPrintable(item->Text());
}

TEST_F(CoreWhiteLabelTest, WithOnlyTheGameItselfTheSubmenuIsHidden)
{
    addEntry("com.tavrelsw.ZorvathII", "Zorvath II", "\"" + App::ExecutableFile() + "\"");
    CoreWhiteLabel::CreateBusinessMenu();
    EXPECT_EQ(HelpTavrel()->ChildCount(), 0);
    EXPECT_FALSE(HelpTavrel()->Visible());
    EXPECT_FALSE(HelpTavrelDivider()->Visible());
}

TEST_F(CoreWhiteLabelTest, HelpEnablingSkipsRemovedItemsAndDisablesNothing)
{
    // The accessors of removed items give null, which the enabling code has to step over.
    HelpMenu()->RemoveChild(HelpCheckForUpdates());
    HelpMenu()->RemoveChild(HelpHelp());
    for (MenuModelItem* item : {HelpAbout(), HelpReleaseNotes(), HelpReportaBug(), HelpDebugLog()})
        item->SetEnabled(false);
    CoreWhiteLabel::EnableMenus_AppHelp();
    EXPECT_TRUE(HelpAbout()->Enabled());
    EXPECT_TRUE(HelpReleaseNotes()->Enabled());
    EXPECT_TRUE(HelpReportaBug()->Enabled());
    EXPECT_FALSE(HelpDebugLog()->Enabled()) << "not one of the items it enables";
}

TEST_F(CoreWhiteLabelTest, ReleaseNotesOpenOnceOrSayTheyAreMissing)
{
    // Both folders start empty, so the first request finds no version history in either and shows
    // the message instead of a window.
    QTemporaryDir resources;
    QTemporaryDir exeFolder;
    FolderItemExtension::SetResourcesFolderForTests(resources.path());
    FolderItemExtension::SetExecutableFolderForTests(exeFolder.path());

    CoreWhiteLabel::ShowReleaseNotes();
    EXPECT_EQ(messages, QStringList{"Failed to locate the version history for this product.\n\nPlease redownload and "
                                    "install this application. If the problem persists, please contact Tavrel "
                                    "Software, Inc."});
    EXPECT_TRUE(openWindows<wndVersionHistory>().isEmpty());

    QFile notes(resources.filePath("versionhistory.html"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("<html><body><h1>3.3</h1></body></html>");
    notes.close();
    // Asked for twice on purpose: the second request must leave a single window open, not add
    // another.
    CoreWhiteLabel::ShowReleaseNotes();
    CoreWhiteLabel::ShowReleaseNotes();
    const QList<wndVersionHistory*> windows = openWindows<wndVersionHistory>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->htmlMessage()->toPlainText().contains("3.3"));

    FolderItemExtension::SetResourcesFolderForTests(QString());
    FolderItemExtension::SetExecutableFolderForTests(QString());
}
