#pragma once

#include "base/DebugLog.h"
#include "ui/PictureTVL.h"
#include "ui/WindowPrefs.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ccMsgBox;
class MenuModelItem;
class QObject;
class QScreen;
class QWidget;
class WindowTVL;

// Message boxes, the debug log window, and the entry points that menu commands
// and the start-up sequence use to reach the features of other areas.
namespace CoreBasicUI {

// ---- Message boxes ---------------------------------------------------------

// Shows `text` (a header, a blank line, then a description) in a message box
// with one OK button. Modal boxes return when the user has closed them.
void MsgBoxTVL(const QString& text, bool replaceQuotes = false, bool modal = true, bool sheet = false,
               WindowTVL* parent = nullptr);

// Test seam: while set, MsgBoxTVL hands the text to the interceptor and shows
// nothing. Pass an empty function to show real boxes again.
void SetMsgBoxInterceptor(std::function<void(const QString& text)> interceptor);

// A message split as the boxes show it: the header is everything before the
// first blank line, the description everything after it (later blank lines
// kept). Line ends are normalised to "\n" first; with `replaceQuotes` every
// apostrophe becomes a double quote.
struct MsgBoxText {
    QString header;
    QString description;
};
MsgBoxText SplitMsgBoxText(const QString& text, bool replaceQuotes);

// Fills the panel of a message-box window with the text and fits the box to
// it (and to its display). MsgBoxTVL calls it before showing the box.
void MsgBoxTVL_Setup(ccMsgBox* panel, const QString& text, bool replaceQuotes);

// True when the user asked for keyboard access to all controls.
bool ButtonsAcceptFocus();

// ---- Window helpers --------------------------------------------------------

// The display whose full bounds hold the window's top-left corner, or nullptr.
QScreen* ScreenTVL(const QWidget* window);
// Whether the control and every control above it (up to its window or its
// embedded panel) are switched on.
bool ParentsEnabledTVL(const QWidget* control);

// ---- Window menu and menu helpers -----------------------------------------

// Rebuilds the Window menu's list of windows: one item per visible document
// window that wants to be listed, front-most first, disabled until the next
// WindowMenuEnable.
void WindowMenuCreate();
// The menu update: enables Help > Debug Log, Preferences and Bring All to
// Front, refreshes the window items' texts and checks the front window's item.
void WindowMenuEnable();
// Rebuilds the Window menu whenever a window opens, closes or changes places
// in front (from the menu model's WindowListChanged). The first
// WindowMenuEnable calls it when nobody has.
void InstallWindowMenuTVL();
// Removes every direct child of the menu that is `item` itself.
void RemoveMenuItemTVL(MenuModelItem* menu, MenuModelItem* item);
// A file's icon as a picture pair (1x at `size` points, 2x at twice that). A
// missing file or a missing 1x icon gives the fallback; with a fallback a
// missing half is copied from it.
std::optional<PictureTVL> IconRetinaTVL(const QString& file, int size,
                                        const std::optional<PictureTVL>& fallback = std::nullopt);

// ---- Window geometry preferences -------------------------------------------

// Stores the window's geometry, toolbar settings and last pane under `key` as
// one dictionary (replacing what was there). A minimised or full-screen window
// keeps the geometry of its last ordinary write.
void SetPrefsValue(WindowTVL* window, const QString& key, qint64 lastPanel);
// Reads it back; missing entries give "" for the geometry, 1 and 1 for the
// toolbar's size and mode, true for its visibility and 0 for the pane.
WindowPrefs GetPrefsWindowValue(const QString& key);

// ---- Entry points ----------------------------------------------------------

// Brings the About window forward, creating it when none is open.
void ShowAboutWindow();
// Starts an update check. `silent` is the background check at start-up and
// from the 12-hour timer: it shows only an available update.
void ShowCheckForUpdates(const QString& text, bool silent);
// Shows the rating prompt when it is due (at start-up).
void AskToRate();
// Brings the debug log window forward, creating it when none is open.
void DebugLogShow();
// Brings the application in front of all others.
void ActivateApplication();
// The system's highlight colours for selected rows in a focused list and in
// an unfocused one, read from the style at every call.
QColor DarkHighlightColor();
QColor InactiveHighlightColor();

// What ShowCheckForUpdates needs of the update checker; the update checker
// class implements it.
class UpdateCheckerInterface {
public:
    virtual ~UpdateCheckerInterface() = default;
    // True while a request is being handed to the network.
    virtual bool LikelyBusy() const = 0;
    // True for a check the user asked for: every outcome is reported.
    virtual void SetShowAllNotices(bool showAll) = 0;
    // Starts the asynchronous request.
    virtual void Get(const QString& url) = 0;
};

// The single update checker (a QObject implementing UpdateCheckerInterface),
// set by the start-up sequence when update checking is allowed.
inline QPointer<QObject> xUpdateChecker;

// What the debug log needs of its window; the debug log window implements it.
class DebugLogWindowInterface {
public:
    virtual ~DebugLogWindowInterface() = default;
    // Fills the window's list with the whole log, newest first, from
    // DebugLogLinesTakingPending, so that no waiting line arrives again.
    virtual void ConfigureControls() = 0;
    // Puts one new line on top of the list.
    virtual void AddLog(const QString& line) = 0;
};

// Services of areas above this one that the entry points call. Their owners
// fill them in at start-up; until then the entry points do without them.
struct EntryPointServices {
    // Makes a new debug log window (a top-level widget implementing
    // DebugLogWindowInterface), not yet shown.
    std::function<QWidget*()> newDebugLogWindow;
    // Makes a new rating window, not yet shown.
    std::function<QWidget*()> newRateWindow;
    // The https address of the version check.
    std::function<QString()> updateCheckURL;
    // Reports update-check progress to the open Updates panes.
    std::function<void(int value, int maximum, bool busy, const QString& status)> softwareUpdateProgress;
};
EntryPointServices& Services();

// Whether the network is reachable: only a network status that reports
// "disconnected" counts as no connection.
bool HasInternetConnection();
// Test seam: forces the answer of HasInternetConnection (nullopt: ask the system).
void SetInternetConnectionForTests(std::optional<bool> connected);

} // namespace CoreBasicUI
