/*
 * Turns the rows of MenuBarTable() into the live menu bar and ties its items to the application
 * object. MenuBarMain fills the shared model, while the accessors reach the bar through App and so
 * depend on that object being there. Table rows, accessors and handlers are joined by item name
 * alone, so a name changed in one place must change in the others. _ApplicationAddMenuHandlers
 * needs the App first: without one it returns and attaches nothing.
 */
#include "app/App.h"
#include "app/MenuAccessors.h"
#include "app/MenuBarTable.h"

#include <QKeySequence>
#include <QPointer>

namespace {

// The table's first row. Finding it in the model is taken as proof that the whole bar has been
// built.
const QString kFirstMenu = QStringLiteral("FileMenu");

// Goes through the rows once, in table order, which is also the order of the items within each
// menu. A submenu takes the same path as a command, with an empty shortcut, and later rows then
// add their items to it.
void build(MenuModel& model)
{
    for (const MenuItemRow& row : MenuBarTable()) {
        MenuModelItem* item = nullptr;
        if (row.kind == MenuItemRow::Kind::Menu) {
            item = model.AddMenu(row.Name, row.Text);
        } else {
            // Searches only what has been added so far, so a parent's row must come before its
            // children's: VolumeQuiet needs MusicVolue, which needs MusicMenu.
            MenuModelItem* parent = model.Find(row.Parent);
            Q_ASSERT(parent);
            if (row.kind == MenuItemRow::Kind::Separator)
                item = parent->AddSeparator(row.Name);
            else
                item = parent->AddChild(row.Name, row.Text, QKeySequence(row.Shortcut, QKeySequence::PortableText));
        }
        item->SetAutoEnabled(row.AutoEnabled);
        if (row.kind == MenuItemRow::Kind::Separator)
            item->SetEnabled(false);
    }
}

// Every accessor: the item of that name in the application's menu bar.
MenuModelItem* lookup(const QString& name)
{
    App* app = App::instance();
    if (!app)
        return nullptr;
    // No item pointer is kept between calls, so after the model has been emptied and built again
    // an accessor gives the new item.
    MenuModel* bar = app->MenuBar();
    return bar ? bar->Find(name) : nullptr;
}

} // namespace

MenuModel* MenuBarMain()
{
    MenuModel& model = MenuModel::Main();
    // Built once; a model emptied by a test is built again.
    if (!model.Find(kFirstMenu))
        build(model);
    return &model;
}

// The function's name is also the search key: FileNewGame() looks up "FileNewGame". A name that
// differs from the table's still compiles, but the accessor then gives nullptr.
#define ZV_MENU_ACCESSOR(name) \
    MenuModelItem* name() { return lookup(QStringLiteral(#name)); }

ZV_MENU_ACCESSOR(FileNewGame)
ZV_MENU_ACCESSOR(FileOpen)
ZV_MENU_ACCESSOR(FileClose)
ZV_MENU_ACCESSOR(EditUndo)
ZV_MENU_ACCESSOR(EditSelectAll)
ZV_MENU_ACCESSOR(EditFind)
ZV_MENU_ACCESSOR(FindNext)
ZV_MENU_ACCESSOR(FindPrevious)
ZV_MENU_ACCESSOR(SpeechStartSpeaking)
ZV_MENU_ACCESSOR(SpeechStopSpeaking)
ZV_MENU_ACCESSOR(EditPreferences)
ZV_MENU_ACCESSOR(ViewMenu)
ZV_MENU_ACCESSOR(ViewHideShowToolbar)
ZV_MENU_ACCESSOR(ViewToolbarView)
ZV_MENU_ACCESSOR(ToolbarViewIcons)
ZV_MENU_ACCESSOR(ToolbarViewIconsText)
ZV_MENU_ACCESSOR(ToolbarViewText)
ZV_MENU_ACCESSOR(ToolbarViewSmall)
ZV_MENU_ACCESSOR(ViewCustomizeToolbar)
ZV_MENU_ACCESSOR(MusicAbyss)
ZV_MENU_ACCESSOR(MusicAction)
ZV_MENU_ACCESSOR(MusicCityscape)
ZV_MENU_ACCESSOR(MusicCredits)
ZV_MENU_ACCESSOR(MusicDunes)
ZV_MENU_ACCESSOR(MusicRevov)
ZV_MENU_ACCESSOR(MusicSpooky)
ZV_MENU_ACCESSOR(VolumeQuiet)
ZV_MENU_ACCESSOR(VolumeNormal)
ZV_MENU_ACCESSOR(VolumeLoud)
ZV_MENU_ACCESSOR(MusicStop)
ZV_MENU_ACCESSOR(WindowMenu)
ZV_MENU_ACCESSOR(WindowMinimize)
ZV_MENU_ACCESSOR(WindowZoom)
ZV_MENU_ACCESSOR(WindowBringAlltoFront)
ZV_MENU_ACCESSOR(HelpMenu)
ZV_MENU_ACCESSOR(HelpHelp)
ZV_MENU_ACCESSOR(HelpReportaBug)
ZV_MENU_ACCESSOR(HelpDebugLog)
ZV_MENU_ACCESSOR(HelpReleaseNotes)
ZV_MENU_ACCESSOR(HelpAbout)
ZV_MENU_ACCESSOR(HelpTavrelDivider)
ZV_MENU_ACCESSOR(HelpTavrel)
ZV_MENU_ACCESSOR(HelpCheckForUpdates)
ZV_MENU_ACCESSOR(HelpDividerSection4)

#undef ZV_MENU_ACCESSOR

void _ApplicationAddMenuHandlers()
{
    App* app = App::instance();
    if (!app)
        return;
    MenuModel* bar = app->MenuBar();
    const struct {
        const char* item;
        bool (App::*handler)();
    } handlers[] = {
        {"EditPreferences", &App::_EditPreferences_Action},
        {"WindowBringAlltoFront", &App::_WindowBringAlltoFront_Action},
        {"HelpCheckForUpdates", &App::_HelpCheckForUpdates_Action},
        {"HelpAbout", &App::_HelpAbout_Action},
        {"HelpHelp", &App::_HelpHelp_Action},
        {"MusicAbyss", &App::_MusicAbyss_Action},
        {"MusicAction", &App::_MusicAction_Action},
        {"MusicCityscape", &App::_MusicCityscape_Action},
        {"MusicCredits", &App::_MusicCredits_Action},
        {"MusicStop", &App::_MusicStop_Action},
        {"MusicDunes", &App::_MusicDunes_Action},
        {"MusicSpooky", &App::_MusicSpooky_Action},
        {"MusicRevov", &App::_MusicRevov_Action},
        {"FileOpen", &App::_FileOpen_Action},
        {"FileNewGame", &App::_FileNewGame_Action},
        {"HelpReleaseNotes", &App::_HelpReleaseNotes_Action},
        {"HelpReportaBug", &App::_HelpReportaBug_Action},
        {"VolumeLoud", &App::_VolumeLoud_Action},
        {"VolumeNormal", &App::_VolumeNormal_Action},
        {"VolumeQuiet", &App::_VolumeQuiet_Action},
        {"HelpDebugLog", &App::_HelpDebugLog_Action},
    };
    for (const auto& h : handlers) {
        // Copied out of the local array, because the lambda that captures it runs long after this
        // function has returned.
        const auto handler = h.handler;
        // The QPointer turns null when the App is destroyed, so a choice made after that reports
        // false, not handled, and calls nothing.
        bar->AttachAppHandler(QString::fromLatin1(h.item), [guard = QPointer<App>(app), handler] {
            return guard ? (guard.data()->*handler)() : false;
        });
    }
    // Linux has no application menu whose Quit the toolkit handles itself.
    bar->AttachAppHandler(QStringLiteral("FileQuit"), [guard = QPointer<App>(app)] {
        if (guard)
            guard->Quit();
        // Quit returns nothing, so the choice counts as handled even when Quit ignores a repeated
        // request.
        return true;
    });
    // Before a menu opens or a shortcut runs, the application brings its items
    // up to date.
    bar->AddRefreshHook([guard = QPointer<App>(app)](QWidget*) {
        if (guard)
            guard->Event_MenuBarSelected();
    });
}
