/*
 * Checks the menu bar as a whole: its items, their order, captions and shortcuts, the handlers
 * attached by name, and the enabling and check marks set by a menu update. Tests trigger an item
 * through the bar or a window's shortcut action, then look at the effect in preferences, open
 * windows or the music player. Enabled and checked states are brought up to date by
 * RefreshEnabling or Event_MenuBarSelected, so a test calls one of these before reading a state
 * that should have changed. Passing a null window leaves just the application's own handlers in
 * play; passing the game window adds that window's.
 */
#include "AppTestSupport.h"

#include "bugreport/wndBugReporterInteractive.h"
#include "game/CoreEngine.h"
#include "files/FolderDialogOptionsTVL.h"
#include "game/wndMain.h"
#include "preferences/wndPreferences.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QTemporaryDir>

using MenuBarMainTest = AppFixture;

namespace {

// One row of the expected bar. The rows stand in the order walk() visits the items, so a new menu
// item needs its row at the matching position, not at the end.
struct Expected {
    const char* name;
    // Name of the enclosing item, or empty for a menu that stands directly in the bar.
    const char* parent;
    // The raw caption in UTF-8, with its mnemonic ampersands and the ^0 placeholder still in it;
    // "-" is a separator.
    const char* text;
    // Portable key text such as "Ctrl+Shift+S", or empty when the item has no shortcut.
    const char* shortcut;
};

// The whole bar as the player sees it on Linux: Command is Ctrl, Full Screen
// is F11 (Ctrl+F stays Find).
const Expected kBar[] = {
    {"FileMenu", "", "&File", ""},
    {"FileNewGame", "FileMenu", "New Game", "Ctrl+N"},
    {"FileOpen", "FileMenu", "Open Game...", "Ctrl+O"},
    {"FileDivider1", "FileMenu", "-", ""},
    {"FileClose", "FileMenu", "&Close", "Ctrl+W"},
    {"FileSave", "FileMenu", "Save Game...", "Ctrl+S"},
    {"FileSaveGameAs", "FileMenu", "Save Game As...", "Ctrl+Shift+S"},
    {"FileDivider3", "FileMenu", "-", ""},
    {"FileQuit", "FileMenu", "Quit", "Ctrl+Q"},
    {"EditMenu", "", "&Edit", ""},
    {"EditUndo", "EditMenu", "&Undo", "Ctrl+Z"},
    {"EditDivider1", "EditMenu", "-", ""},
    {"EditCut", "EditMenu", "Cu&t", "Ctrl+X"},
    {"EditCopy", "EditMenu", "&Copy", "Ctrl+C"},
    {"EditPaste", "EditMenu", "&Paste", "Ctrl+V"},
    {"EditClear", "EditMenu", "&Delete", ""},
    {"EditSelectAll", "EditMenu", "Select &All", "Ctrl+A"},
    {"UntitledSeparator", "EditMenu", "-", ""},
    {"EditFindSubMenu", "EditMenu", "Find", ""},
    {"EditFind", "EditFindSubMenu", "Find", "Ctrl+F"},
    {"FindNext", "EditFindSubMenu", "Next", "Ctrl+G"},
    {"FindPrevious", "EditFindSubMenu", "Previous", "Ctrl+Shift+G"},
    {"EditSpeech", "EditMenu", "Speech", ""},
    {"SpeechStartSpeaking", "EditSpeech", "Start Speaking", ""},
    {"SpeechStopSpeaking", "EditSpeech", "Stop Speaking", ""},
    {"EditDivider2", "EditMenu", "-", ""},
    {"EditPreferences", "EditMenu", "Preferences\u2026", "Ctrl+,"},
    {"ViewMenu", "", "&View", ""},
    {"ViewFullScreen", "ViewMenu", "Full Screen", "F11"},
    {"UntitledSeparator2", "ViewMenu", "-", ""},
    {"ViewHideShowToolbar", "ViewMenu", "Show Toolbar", "Ctrl+|"},
    {"ViewToolbarView", "ViewMenu", "Toolbar View", ""},
    {"ToolbarViewIcons", "ViewToolbarView", "Icons", ""},
    {"ToolbarViewIconsText", "ViewToolbarView", "Icons && Text", ""},
    {"ToolbarViewText", "ViewToolbarView", "Text", ""},
    {"UntitledSeparator30", "ViewToolbarView", "-", ""},
    {"ToolbarViewSmall", "ViewToolbarView", "Small", ""},
    {"ViewCustomizeToolbar", "ViewMenu", "Customize Toolbar...", ""},
    {"MusicMenu", "", "Music", ""},
    {"MusicAbyss", "MusicMenu", "Abyss", ""},
    {"MusicAction", "MusicMenu", "Action", ""},
    {"MusicCityscape", "MusicMenu", "Cityscape", ""},
    {"MusicCredits", "MusicMenu", "Credits", ""},
    {"MusicDunes", "MusicMenu", "Dunes", ""},
    {"MusicRevov", "MusicMenu", "Revov", ""},
    {"MusicSpooky", "MusicMenu", "Spooky", ""},
    {"UntitledSeparator0", "MusicMenu", "-", ""},
    {"MusicVolue", "MusicMenu", "Volume", ""},
    {"VolumeQuiet", "MusicVolue", "Quiet", ""},
    {"VolumeNormal", "MusicVolue", "Normal", ""},
    {"VolumeLoud", "MusicVolue", "Loud", ""},
    {"MusicDivider1", "MusicMenu", "-", ""},
    {"MusicStop", "MusicMenu", "&Stop", ""},
    {"WindowMenu", "", "&Window", ""},
    {"WindowMinimize", "WindowMenu", "Mi&nimize", "Ctrl+M"},
    {"WindowZoom", "WindowMenu", "Zoom", ""},
    {"WindowDivider1", "WindowMenu", "-", ""},
    {"WindowBringAlltoFront", "WindowMenu", "Bring All to Front", ""},
    {"WindowDivider4", "WindowMenu", "-", ""},
    {"HelpMenu", "", "&Help", ""},
    {"HelpHelp", "HelpMenu", "^0 Help", "Ctrl+?"},
    {"HelpReportaBug", "HelpMenu", "Contact Support...", ""},
    {"HelpDebugLog", "HelpMenu", "Debug Log", ""},
    {"HelpDividerSection1", "HelpMenu", "-", ""},
    {"HelpReleaseNotes", "HelpMenu", "Version History", ""},
    {"HelpDividerSection2", "HelpMenu", "-", ""},
    {"HelpAbout", "HelpMenu", "About ^0", ""},
    {"HelpTavrelDivider", "HelpMenu", "-", ""},
    {"HelpTavrel", "HelpMenu", "Tavrel Apps", ""},
    {"HelpDividerSection3", "HelpMenu", "-", ""},
    {"HelpCheckForUpdates", "HelpMenu", "Check for Updates", ""},
    {"HelpDividerSection4", "HelpMenu", "-", ""},
};

// Reads the mark as the last menu update left it, so refresh the bar first after a change of the
// window's state.
bool ViewFullScreenChecked(MenuModel* bar)
{
    return bar->Find(QStringLiteral("ViewFullScreen"))->Checked();
}

// Every item below `item`, depth first, in menu order.
void walk(MenuModelItem* item, QList<MenuModelItem*>& out)
{
    for (MenuModelItem* child : item->Children()) {
        // A parent goes in before its children: FileMenu, FileNewGame, and so on to FileQuit, then
        // EditMenu. The list is only appended to, so a caller that reuses one must clear it.
        out << child;
        walk(child, out);
    }
}

} // namespace

TEST_F(MenuBarMainTest, EveryItemStandsInItsPlaceWithItsCaptionAndShortcut)
{
    QList<MenuModelItem*> all;
    walk(MenuBarMain()->Root(), all);
    // Stops the test on a different count, because the loop below uses the same index for both
    // lists and would run past the end of kBar.
    ASSERT_EQ(all.size(), int(std::size(kBar)));
    for (int i = 0; i < all.size(); ++i) {
        const Expected& e = kBar[i];
        MenuModelItem* item = all[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(item->Name(), e.name);
        // Decoded as UTF-8 because the Preferences caption holds an ellipsis character, which is
        // more than one byte.
        EXPECT_EQ(item->Text(), QString::fromUtf8(e.text));
        // Portable text keeps the comparison independent of the language and key names of the test
        // machine.
        EXPECT_EQ(item->Shortcut(), QKeySequence(QString::fromLatin1(e.shortcut), QKeySequence::PortableText));
        // A top-level menu's parent is the bar's root item, which the table writes as an empty
        // name; FileNewGame, one level down, gives "FileMenu".
        const QString parent = item->ParentItem() == MenuBarMain()->Root() ? QString() : item->ParentItem()->Name();
        EXPECT_EQ(parent, e.parent);
        // This also catches a name used twice, since one lookup cannot return two different items.
        // The separators need distinct names for the same reason.
        EXPECT_EQ(MenuBarMain()->Find(e.name), item) << "found by name through the bar";
        EXPECT_FALSE(item->Checked());
        EXPECT_TRUE(item->Visible());
    }
    EXPECT_EQ(all.last()->Text(), "-") << "the Help menu ends in a separator";

    // Only these are enabled by a reachable handler; the others wait for the
    // menu update code to enable them by name.
    const QStringList autoEnabled{"FileMenu", "FileQuit", "EditMenu", "EditUndo", "EditCut", "EditCopy",
                                  "EditPaste", "EditClear", "EditSelectAll", "ViewMenu", "ViewToolbarView",
                                  "MusicMenu", "MusicVolue", "VolumeQuiet", "VolumeNormal", "VolumeLoud",
                                  "WindowMenu", "HelpMenu", "HelpTavrel"};
    for (MenuModelItem* item : all) {
        if (!item->IsSeparator()) {
            // Checked in both directions: a listed item must be auto-enabled and an unlisted one
            // must not be. Submenus count as items here; separators are left out.
            EXPECT_EQ(item->AutoEnabled(), autoEnabled.contains(item->Name())) << qPrintable(item->Name());
        }
    }

    const int before = all.size();
    EXPECT_EQ(MenuBarMain(), app->MenuBar());
    // walk() appends, so without clearing the second count would be double the first even if
    // nothing had been built.
    all.clear();
    walk(MenuBarMain()->Root(), all);
    EXPECT_EQ(all.size(), before) << "a second request builds nothing";
}

TEST_F(MenuBarMainTest, AccessorsFindDeepItemsAndForgetRemovedOnes)
{
    // The sample covers several depths: WindowMenu stands in the bar itself, HelpTavrel one level
    // below, and VolumeQuiet two levels below, inside MusicVolue.
    const struct {
        MenuModelItem* (*accessor)();
        const char* name;
    } deep[] = {{EditFind, "EditFind"},
                {FindNext, "FindNext"},
                {SpeechStartSpeaking, "SpeechStartSpeaking"},
                {ToolbarViewSmall, "ToolbarViewSmall"},
                {VolumeQuiet, "VolumeQuiet"},
                {HelpTavrel, "HelpTavrel"},
                {WindowMenu, "WindowMenu"}};
    for (const auto& d : deep) {
        // Stops on null before the next line uses the item.
        ASSERT_NE(d.accessor(), nullptr) << d.name;
        EXPECT_EQ(d.accessor()->Name(), d.name);
    }

    HelpMenu()->RemoveChild(HelpCheckForUpdates());
    // Asked twice, so that a lookup that fails once must not find or rebuild the item the next
    // time.
    EXPECT_EQ(HelpCheckForUpdates(), nullptr);
    EXPECT_EQ(HelpCheckForUpdates(), nullptr);
    EXPECT_NE(HelpAbout(), nullptr);
}

// Each of the application's 21 names (and Quit) has a handler attached by that
// name, and choosing an item runs the handler of the same name.
TEST_F(MenuBarMainTest, ApplicationHandlersAreAttachedByItemName)
{
    const char* names[] = {"EditPreferences", "WindowBringAlltoFront", "HelpCheckForUpdates", "HelpAbout",
                           "HelpHelp", "MusicAbyss", "MusicAction", "MusicCityscape", "MusicCredits", "MusicStop",
                           "MusicDunes", "MusicSpooky", "MusicRevov", "FileOpen", "FileNewGame", "HelpReleaseNotes",
                           "HelpReportaBug", "VolumeLoud", "VolumeNormal", "VolumeQuiet", "HelpDebugLog", "FileQuit"};
    // With no window given, a handler found here must belong to the application.
    for (const char* name : names)
        EXPECT_TRUE(MenuBarMain()->HasHandlerFor(MenuBarMain()->Find(name), nullptr)) << name;
    // These commands belong to a window or to a text control, so without one there is nothing to
    // run them.
    for (const char* windowItem : {"FileClose", "FileSave", "ViewFullScreen", "EditUndo"})
        EXPECT_FALSE(MenuBarMain()->HasHandlerFor(MenuBarMain()->Find(windowItem), nullptr)) << windowItem;

    int chooserCalls = 0;
    // Replaces the fixture's chooser with one that counts its calls. The empty answer stands for a
    // cancelled dialog, so Open Game ends there and no game window is added before the New Game
    // case expects exactly one.
    app->chooseGameFile = [&] {
        ++chooserCalls;
        return QString();
    };
    // Pairs an item with a check of its visible effect, made right after the item is triggered.
    // The checks count from a fresh fixture (one opened address, one chooser call, one window), so
    // listing an item twice would break its count.
    const struct {
        const char* item;
        std::function<bool()> ran;
    } cases[] = {
        {"VolumeQuiet", [] { return CorePreferences::GetPrefsStrValue("MusicVolume") == "quiet"; }},
        {"VolumeLoud", [] { return CorePreferences::GetPrefsStrValue("MusicVolume") == "loud"; }},
        {"VolumeNormal", [] { return CorePreferences::GetPrefsStrValue("MusicVolume") == "normal"; }},
        {"HelpHelp",
         [this] {
             return openedURLs.size() == 1
                 && openedURLs[0].toString() == "https://127.0.0.1:9/products/zorvathii/manual.php";
         }},
        {"FileOpen", [&] { return chooserCalls == 1; }},
        {"FileNewGame", [this] { return openWindows<wndMain>().size() == 1; }},
        {"HelpReportaBug",
         [this] {
             const QList<wndBugReporterInteractive*> open = openWindows<wndBugReporterInteractive>();
             return open.size() == 1 && open[0]->windowTitle() == "Contact Support";
         }},
        {"EditPreferences", [this] { return openWindows<wndPreferences>().size() == 1; }},
    };
    // This test does not run Event_Opening, so it loads the preferences itself before the commands
    // use them.
    CorePreferences::Load();
    for (const auto& c : cases) {
        // The returned value shows that the item was handled, and ran() shows that the right
        // handler did it; a handler attached to the wrong name would pass the first check and fail
        // the second.
        EXPECT_TRUE(MenuBarMain()->Trigger(QString::fromLatin1(c.item), nullptr)) << c.item;
        EXPECT_TRUE(c.ran()) << c.item;
    }
    // Each track item starts its own track (with no game window it is only
    // recorded as the current one).
    for (const char* track : {"Abyss", "Action", "Cityscape", "Credits", "Dunes", "Revov", "Spooky"}) {
        // The item name is the track name with "Music" in front: "MusicDunes" must make "Dunes"
        // the current music.
        EXPECT_TRUE(MenuBarMain()->Trigger(QStringLiteral("Music") + QLatin1String(track), nullptr)) << track;
        EXPECT_EQ(CoreEngine::CurrentMusic(), track);
    }
    // None of the commands above may have put up a message box.
    EXPECT_EQ(messages, QStringList());
}

// Opening a menu brings the application's items up to date: the commands are
// enabled, the track of the current music and the stored volume are checked.
TEST_F(MenuBarMainTest, MenuUpdateEnablesAndChecksTheApplicationItems)
{
    CorePreferences::Load();
    // Switched off first, so that finding these items enabled at the end proves the menu update
    // did it.
    for (const char* name : {"FileOpen", "FileNewGame", "EditPreferences", "MusicAbyss", "MusicStop", "HelpAbout",
                             "HelpReleaseNotes", "HelpReportaBug", "HelpCheckForUpdates", "HelpHelp"})
        MenuBarMain()->Find(name)->SetEnabled(false);

    // Stored values and the item each must check. "QUIET" shows that letter case does not matter;
    // an unknown word such as "whisper" and a missing value both fall back to Normal.
    const struct {
        QVariant stored;
        const char* checked;
    } volumes[] = {{"QUIET", "VolumeQuiet"}, {"loud", "VolumeLoud"}, {"normal", "VolumeNormal"},
                   {"whisper", "VolumeNormal"}, {QVariant(), "VolumeNormal"}};
    for (const auto& v : volumes) {
        CorePreferences::SetPrefsValue(QStringLiteral("MusicVolume"), v.stored);
        app->Event_MenuBarSelected();
        // All three items are compared for each stored value, so the old mark must also go: after
        // "loud" follows "QUIET", VolumeQuiet has to lose its mark while VolumeLoud gains one.
        for (const char* item : {"VolumeQuiet", "VolumeNormal", "VolumeLoud"})
            EXPECT_EQ(MenuBarMain()->Find(item)->Checked(), QString(item) == v.checked) << item << " for " << qPrintable(v.stored.toString());
    }
    for (const char* name : {"FileOpen", "FileNewGame", "EditPreferences", "MusicAbyss", "MusicStop", "HelpAbout",
                             "HelpReleaseNotes", "HelpReportaBug", "HelpCheckForUpdates", "HelpHelp"})
        EXPECT_TRUE(MenuBarMain()->Find(name)->Enabled()) << name;
}

// With the game window in front, an item is on only when choosing it does
// something: the Edit items that only text controls serve are off, and so are
// the Find and Speech submenus.
TEST_F(MenuBarMainTest, InTheGameWindowNoEnabledItemIsWithoutAnEffect)
{
    app->Event_Opening();
    const QList<wndMain*> games = openWindows<wndMain>();
    ASSERT_EQ(games.size(), 1);
    MenuModel* bar = MenuBarMain();
    // Enabling depends on the window in front, so the game window is passed in place of null.
    bar->RefreshEnabling(games[0]);

    QList<MenuModelItem*> items;
    walk(bar->Root(), items);
    for (MenuModelItem* item : std::as_const(items)) {
        // Submenus only open and separators do nothing, so neither needs a handler; disabled or
        // hidden items cannot be chosen.
        if (item->IsSeparator() || item->IsSubmenu() || !item->Enabled() || !item->Visible())
            continue;
        EXPECT_TRUE(bar->HasHandlerFor(item, games[0])) << qPrintable(item->Name() + " " + item->Text());
    }
    // The loop above would also pass if too much were enabled with a handler, or if everything
    // were off. These two lists fix which items are off and which are on.
    for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll",
                             "EditFindSubMenu", "EditFind", "FindNext", "FindPrevious", "EditSpeech",
                             "SpeechStartSpeaking", "SpeechStopSpeaking", "ViewHideShowToolbar", "WindowZoom"})
        EXPECT_FALSE(bar->Find(name)->Enabled()) << name;
    for (const char* name : {"FileNewGame", "FileOpen", "FileClose", "FileSave", "FileSaveGameAs", "FileQuit",
                             "EditPreferences", "ViewFullScreen", "MusicAbyss", "VolumeLoud", "MusicVolue",
                             "WindowMinimize", "HelpAbout"})
        EXPECT_TRUE(bar->Find(name)->Enabled()) << name;
}

// The game window's part of the menu update: Save, Save As and Full Screen are
// on, Full Screen carries a check mark in full screen; Ctrl+S and F11 reach the
// window's handlers through the menu.
TEST_F(MenuBarMainTest, TheGameWindowsItemsAndTheirShortcuts)
{
    app->Event_Opening();
    const QList<wndMain*> games = openWindows<wndMain>();
    ASSERT_EQ(games.size(), 1);
    wndMain* game = games[0];
    MenuModel* bar = MenuBarMain();
    // Off beforehand, so that the refresh with the game window has to turn them on.
    for (const char* name : {"FileSave", "FileSaveGameAs", "ViewFullScreen"})
        bar->Find(name)->SetEnabled(false);
    bar->RefreshEnabling(game);
    for (const char* name : {"FileSave", "FileSaveGameAs", "ViewFullScreen"})
        EXPECT_TRUE(bar->Find(name)->Enabled()) << name;
    EXPECT_FALSE(ViewFullScreenChecked(bar));

    // Searches the window's own actions, which is where a key press in the window finds its
    // shortcut. It gives null when no action has those keys, hence the assertion before the
    // actions are used.
    auto shortcut = [game](const char* keys) -> QAction* {
        for (QAction* action : game->actions())
            if (action->shortcut() == QKeySequence(QString::fromLatin1(keys)))
                return action;
        return nullptr;
    };
    QAction* f11 = shortcut("F11");
    QAction* ctrlS = shortcut("Ctrl+S");
    ASSERT_TRUE(f11 && ctrlS);

    // The same action enters and leaves full screen. The check mark is read after a refresh,
    // because the mark is set by the menu update.
    f11->trigger();
    EXPECT_TRUE(game->IsFullScreenTVL());
    bar->RefreshEnabling(game);
    EXPECT_TRUE(ViewFullScreenChecked(bar));
    f11->trigger();
    EXPECT_FALSE(game->IsFullScreenTVL());

    QTemporaryDir saves;
    const QString file = saves.filePath("menu.zv2");
    int dialogs = 0;
    // Answers the save dialog with a fixed path and counts how often it is asked. It holds
    // references to local variables, so it is removed at the end of the test.
    FolderItemExtension::SetFileDialogAnswererForTests([&](const FileDialogRequest& request) {
        ++dialogs;
        EXPECT_EQ(request.title, "Save Game");
        return QStringList{file};
    });
    // The first save has no file yet, so the dialog count goes from 0 to 1. The second save must
    // leave it at 1, which shows that the game remembered the chosen file.
    ctrlS->trigger();
    EXPECT_EQ(dialogs, 1) << "a game without a file asks for one";
    EXPECT_TRUE(QFileInfo::exists(file));
    ctrlS->trigger();
    EXPECT_EQ(dialogs, 1) << "then saves to it without asking";
    FolderItemExtension::SetFileDialogAnswererForTests({});
}

// Music > Volume reaches the playing music at once; the Music menu checks the
// current track and the stored volume. New Game plays the intro recording.
TEST_F(MenuBarMainTest, TheMusicMenuAndTheNewGameRecording)
{
    // The fixture turns speech off. The intro recording needs it on, so it is set before the
    // start-up and New Game.
    CorePreferences::SetPrefsValue(QStringLiteral("SpeechEnabled"), true);
    app->Event_Opening();
    MenuModel* bar = MenuBarMain();
    ASSERT_TRUE(bar->Trigger(QStringLiteral("FileNewGame"), nullptr));
    // Looked up after New Game, because the window opened at start-up need not be the one still
    // open. Exactly one must remain.
    const QList<wndMain*> games = openWindows<wndMain>();
    ASSERT_EQ(games.size(), 1);
    wndMain* game = games[0];
    EXPECT_EQ(QFileInfo(game->movVoiceActing()->Movie()).fileName(), "DornIntro.m4a");

    // Music > Stop also ends the intro recording, so that its end cannot change
    // the music's volume while the volume items are tried.
    ASSERT_TRUE(bar->Trigger(QStringLiteral("MusicStop"), game));
    EXPECT_FALSE(game->movVoiceActing()->HasMovie());
    // Lets events still queued by the stop be delivered before the next track starts, so that they
    // do not act on the new music.
    QCoreApplication::processEvents();
    ASSERT_TRUE(bar->Trigger(QStringLiteral("MusicRevov"), game));
    // The player volume each item must set. Normal comes last, so the check of the stopped intro
    // recording and the later steps do not depend on an extreme volume.
    const struct {
        const char* item;
        int volume;
    } volumes[] = {{"VolumeLoud", 100}, {"VolumeQuiet", 20}, {"VolumeNormal", 40}};
    for (const auto& v : volumes) {
        ASSERT_TRUE(bar->Trigger(QString::fromLatin1(v.item), game)) << v.item;
        // Read before the refresh: the volume must reach the player through the command itself,
        // while the check marks wait for the menu update on the next line.
        EXPECT_EQ(game->movMusic()->Volume(), v.volume) << v.item;
        bar->RefreshEnabling(game);
        for (const char* item : {"VolumeQuiet", "VolumeNormal", "VolumeLoud"})
            EXPECT_EQ(bar->Find(item)->Checked(), QString(item) == v.item) << item;
    }
    // Together with the line after the loop this covers all seven tracks, so exactly one of them
    // carries a mark.
    for (const char* track : {"MusicAbyss", "MusicAction", "MusicCityscape", "MusicCredits", "MusicDunes",
                              "MusicSpooky"})
        EXPECT_FALSE(bar->Find(track)->Checked()) << track;
    EXPECT_TRUE(bar->Find("MusicRevov")->Checked());

    // A track whose file cannot be played loses its check mark; the track name
    // stays, and playing the track again brings the mark back.
    game->movMusic()->MediaFailed(QStringLiteral("Could not decode"));
    bar->RefreshEnabling(game);
    EXPECT_FALSE(bar->Find("MusicRevov")->Checked());
    // The name is still there while the mark is gone, so the mark cannot be worked out from
    // CurrentMusic alone; it also depends on whether the track could be played.
    EXPECT_EQ(CoreEngine::CurrentMusic(), "Revov");
    ASSERT_TRUE(bar->Trigger(QStringLiteral("MusicRevov"), game));
    bar->RefreshEnabling(game);
    EXPECT_TRUE(bar->Find("MusicRevov")->Checked());
}
