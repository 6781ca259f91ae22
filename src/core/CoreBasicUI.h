#pragma once

#include "base/DebugLog.h"
#include "ui/MsgBox.h"
#include "ui/PictureTVL.h"
#include "ui/WindowHelpers.h"
#include "ui/WebPage.h"
#include "ui/WindowPrefs.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;
class QWidget;
class WindowTVL;

// The entry points that menu commands and the start-up sequence use to reach
// the features of other areas. The message box and the window helpers (ui/)
// and the debug log (base/) are part of the same namespace; this header
// brings them in too.
namespace CoreBasicUI {

// ---- Controls and icons -----------------------------------------------------

// True when the user asked for keyboard access to all controls (a preference,
// so it is here and not with the window helpers).
bool ButtonsAcceptFocus();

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
