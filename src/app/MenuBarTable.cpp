/*
 * Holds the whole menu bar as one flat list of rows, from which the menu model is built. The tree
 * is expressed by names: each row below the top level gives the name of its parent. Four small
 * helpers, one per kind of row, fill in the fields that are fixed for that kind, so the list
 * states only what varies. MenuBarTable() makes the list on its first call and hands out the same
 * one afterwards.
 */
#include "app/MenuBarTable.h"

namespace {

using K = MenuItemRow::Kind;

// A top-level menu: its shortcut and parent stay empty, and it is auto-enabled in every case.
MenuItemRow menu(const char* name, const char* text)
{
    return {name, QString::fromUtf8(text), {}, {}, K::Menu, true};
}

// Unlike a top-level menu it has a parent, and the caller chooses auto-enabling: EditSpeech has it
// off, HelpTavrel has it on.
MenuItemRow submenu(const char* name, const char* text, const char* parent, bool autoEnabled)
{
    return {name, QString::fromUtf8(text), {}, parent, K::Submenu, autoEnabled};
}

// The shortcut is written in Qt's portable form, such as "Ctrl+Shift+S", since the menu builder
// parses it as PortableText; "" means the item has none. Items with autoEnabled false can be
// switched on by code instead, as CoreWhiteLabel::EnableMenus_AppHelp does for HelpAbout.
MenuItemRow command(const char* name, const char* text, const char* shortcut, const char* parent,
                     bool autoEnabled)
{
    return {name, QString::fromUtf8(text), shortcut, parent, K::Command, autoEnabled};
}

MenuItemRow separator(const char* name, const char* parent)
{
    // Separators carry names too, so that code can reach them: HelpTavrelDivider is hidden
    // together with its submenu when that has nothing to show. The "-" only marks the row, as the
    // menu builder passes on just the name.
    return {name, QStringLiteral("-"), {}, parent, K::Separator, false};
}

// Command becomes Ctrl; Full Screen is F11 so that Ctrl+F stays Find.
std::vector<MenuItemRow> build()
{
    // Rows stand in display order, and a parent comes before its children: FindNext hangs under
    // EditFindSubMenu, which hangs under EditMenu. Each name occurs once, as lookups go by name.
    // Names are keys and keep their spelling: MusicVolue is repeated as the parent of three volume
    // rows, so all four must change together. In a text, & marks the mnemonic letter and && shows
    // a plain ampersand, so "Icons && Text" reads "Icons & Text". HelpTavrel has no child rows
    // here; CoreWhiteLabel::CreateBusinessMenu fills or hides it at start-up.
    return {
        menu("FileMenu", "&File"),
        command("FileNewGame", "New Game", "Ctrl+N", "FileMenu", false),
        command("FileOpen", "Open Game...", "Ctrl+O", "FileMenu", false),
        separator("FileDivider1", "FileMenu"),
        command("FileClose", "&Close", "Ctrl+W", "FileMenu", false),
        command("FileSave", "Save Game...", "Ctrl+S", "FileMenu", false),
        command("FileSaveGameAs", "Save Game As...", "Ctrl+Shift+S", "FileMenu", false),
        separator("FileDivider3", "FileMenu"),
        command("FileQuit", "Quit", "Ctrl+Q", "FileMenu", true),

        menu("EditMenu", "&Edit"),
        command("EditUndo", "&Undo", "Ctrl+Z", "EditMenu", true),
        separator("EditDivider1", "EditMenu"),
        command("EditCut", "Cu&t", "Ctrl+X", "EditMenu", true),
        command("EditCopy", "&Copy", "Ctrl+C", "EditMenu", true),
        command("EditPaste", "&Paste", "Ctrl+V", "EditMenu", true),
        command("EditClear", "&Delete", "", "EditMenu", true),
        command("EditSelectAll", "Select &All", "Ctrl+A", "EditMenu", true),
        separator("UntitledSeparator", "EditMenu"),
        submenu("EditFindSubMenu", "Find", "EditMenu", false),
        command("EditFind", "Find", "Ctrl+F", "EditFindSubMenu", false),
        command("FindNext", "Next", "Ctrl+G", "EditFindSubMenu", false),
        command("FindPrevious", "Previous", "Ctrl+Shift+G", "EditFindSubMenu", false),
        submenu("EditSpeech", "Speech", "EditMenu", false),
        command("SpeechStartSpeaking", "Start Speaking", "", "EditSpeech", false),
        command("SpeechStopSpeaking", "Stop Speaking", "", "EditSpeech", false),
        separator("EditDivider2", "EditMenu"),
        command("EditPreferences", "Preferences\u2026", "Ctrl+,", "EditMenu", false),

        menu("ViewMenu", "&View"),
        command("ViewFullScreen", "Full Screen", "F11", "ViewMenu", false),
        separator("UntitledSeparator2", "ViewMenu"),
        command("ViewHideShowToolbar", "Show Toolbar", "Ctrl+|", "ViewMenu", false),
        submenu("ViewToolbarView", "Toolbar View", "ViewMenu", true),
        command("ToolbarViewIcons", "Icons", "", "ViewToolbarView", false),
        command("ToolbarViewIconsText", "Icons && Text", "", "ViewToolbarView", false),
        command("ToolbarViewText", "Text", "", "ViewToolbarView", false),
        separator("UntitledSeparator30", "ViewToolbarView"),
        command("ToolbarViewSmall", "Small", "", "ViewToolbarView", false),
        command("ViewCustomizeToolbar", "Customize Toolbar...", "", "ViewMenu", false),

        menu("MusicMenu", "Music"),
        command("MusicAbyss", "Abyss", "", "MusicMenu", false),
        command("MusicAction", "Action", "", "MusicMenu", false),
        command("MusicCityscape", "Cityscape", "", "MusicMenu", false),
        command("MusicCredits", "Credits", "", "MusicMenu", false),
        command("MusicDunes", "Dunes", "", "MusicMenu", false),
        command("MusicRevov", "Revov", "", "MusicMenu", false),
        command("MusicSpooky", "Spooky", "", "MusicMenu", false),
        separator("UntitledSeparator0", "MusicMenu"),
        submenu("MusicVolue", "Volume", "MusicMenu", true),
        command("VolumeQuiet", "Quiet", "", "MusicVolue", true),
        command("VolumeNormal", "Normal", "", "MusicVolue", true),
        command("VolumeLoud", "Loud", "", "MusicVolue", true),
        separator("MusicDivider1", "MusicMenu"),
        command("MusicStop", "&Stop", "", "MusicMenu", false),

        menu("WindowMenu", "&Window"),
        command("WindowMinimize", "Mi&nimize", "Ctrl+M", "WindowMenu", false),
        command("WindowZoom", "Zoom", "", "WindowMenu", false),
        separator("WindowDivider1", "WindowMenu"),
        command("WindowBringAlltoFront", "Bring All to Front", "", "WindowMenu", false),
        separator("WindowDivider4", "WindowMenu"),

        menu("HelpMenu", "&Help"),
        command("HelpHelp", "^0 Help", "Ctrl+?", "HelpMenu", false),
        command("HelpReportaBug", "Contact Support...", "", "HelpMenu", false),
        command("HelpDebugLog", "Debug Log", "", "HelpMenu", false),
        separator("HelpDividerSection1", "HelpMenu"),
        command("HelpReleaseNotes", "Version History", "", "HelpMenu", false),
        separator("HelpDividerSection2", "HelpMenu"),
        command("HelpAbout", "About ^0", "", "HelpMenu", false),
        separator("HelpTavrelDivider", "HelpMenu"),
        submenu("HelpTavrel", "Tavrel Apps", "HelpMenu", true),
        separator("HelpDividerSection3", "HelpMenu"),
        command("HelpCheckForUpdates", "Check for Updates", "", "HelpMenu", false),
        separator("HelpDividerSection4", "HelpMenu"),
    };
}

} // namespace

const std::vector<MenuItemRow>& MenuBarTable()
{
    // Built on first use rather than at program start, and kept until exit, so the returned
    // reference stays valid for callers that hold it.
    static const std::vector<MenuItemRow> table = build();
    return table;
}
