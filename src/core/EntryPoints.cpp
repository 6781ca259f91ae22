/*
 * Answers the program-wide requests to check for updates, ask for a rating, or show the debug log
 * or About window, along with small queries on connection, focus and highlight colours. Windows
 * and addresses that other modules supply come through the callables in the shared Services()
 * object, which must be filled in before the calls that need them; an empty one ends the request
 * with a log line or is passed over. The rating prompt also depends on CorePreferences, since its
 * dates and answers are kept there between runs.
 */
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "core/NetworkReachability.h"
#include "core/wndAbout.h"
#include "ui/SystemColorsTVL.h"
#include "ui/WindowTVL.h"
#include "ui/WindowTurns.h"

#include <QApplication>
#include <QNetworkInformation>
#include <QWidget>

namespace CoreBasicUI {
namespace {

std::optional<bool>& connectionOverride()
{
    // std::nullopt means that no override is set and the real network status decides.
    static std::optional<bool> value;
    return value;
}

const QString kNoConnection = QStringLiteral(
    "Cannot check for updates without an internet connection.\n\nPlease connect to the internet and try again.");
const QString kDamagedCopy = QStringLiteral(
    "Cannot check for updates as this copy of Zorvath II is damaged.\n\nPlease redownload this product from our web site.");
const QString kBusy = QStringLiteral("Cannot check for updates while another update checking process is still active.");

// Shows a window in front, through the base window's Show where it is one.
void showInFront(QWidget* w, qint64 animationStyle = 0)
{
    // The cast gives null for a plain QWidget, which is then shown, raised and activated by hand;
    // the animation style has no effect on it. A style of 0 leaves the window's own setting alone.
    if (auto* window = qobject_cast<WindowTVL*>(w)) {
        if (animationStyle)
            window->SetAnimationStyle(animationStyle);
        window->Show(QString(), false);
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

EntryPointServices& Services()
{
    // One object serves the whole program, and callers get a reference, so what they assign to its
    // members is what the functions below call.
    static EntryPointServices services;
    return services;
}

bool ButtonsAcceptFocus()
{
    // Only exactly 3 counts, so 2 gives false. A missing value gives the key's default, or 0 and
    // thus false when there is none. The text "3" also matches, because the number getter parses
    // text.
    return CorePreferences::GetPrefsNumberValue(QStringLiteral("AppleKeyboardUIMode"), CorePreferences::kGlobalDomainId)
        == 3.0;
}

void SetInternetConnectionForTests(std::optional<bool> connected)
{
    // Passing std::nullopt hands the answer back to the real network status.
    connectionOverride() = connected;
}

bool HasInternetConnection()
{
    if (connectionOverride())
        return *connectionOverride();
    // Only a status that says "disconnected" counts: without a backend, or with
    // an unknown or local-only status, a request may still reach its server.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    // Asked again because loading a backend can fail; the pointer is then still null, which counts
    // as connected.
    const QNetworkInformation* info = QNetworkInformation::instance();
    return !info || ReachabilityCountsAsConnected(info->reachability());
}

bool ReachabilityCountsAsConnected(QNetworkInformation::Reachability reachability)
{
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

void ShowCheckForUpdates(const QString& text, bool silent)
{
    Q_UNUSED(text);
    // A silent check skips this test, so being offline brings up no message here and the request
    // is tried anyway.
    if (!silent && !HasInternetConnection()) {
        MsgBoxTVL(kNoConnection);
        return;
    }
    // An empty xUpdateChecker and an object without the interface both give null, so one test
    // covers both.
    auto* checker = dynamic_cast<UpdateCheckerInterface*>(xUpdateChecker.data());
    if (!checker) {
        MsgBoxTVL(kDamagedCopy);
        return;
    }
    if (checker->LikelyBusy()) {
        if (!silent)
            MsgBoxTVL(kBusy);
        return;
    }
    if (Services().softwareUpdateProgress)
        Services().softwareUpdateProgress(0, 100, true, QStringLiteral("Checking..."));
    // Set before Get, so that the checker knows when its reply arrives whether the player asked
    // for this check.
    checker->SetShowAllNotices(!silent);
    const QString url = Services().updateCheckURL ? Services().updateCheckURL() : QString();
    if (url.isEmpty()) {
        DebugLogTVL(QStringLiteral("Update check: no update-check address is available."));
        return;
    }
    checker->Get(url);
}

void AskToRate()
{
    using namespace CorePreferences;
    // Not asked on the way out, so not counted as asked either.
    if (WindowTVL::ApplicationQuitting())
        return;
    if (GetPrefsBoolValue(kRateDontAskAgainKey))
        return;
    if (GetPrefsBoolValue(kHasRatedKey))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // An invalid date here means the prompt has never been shown, and the wait then runs from the
    // first day of use. Without that date either, nothing is asked.
    const QDateTime lastAsk = GetPrefsDateValue(kRateLastAskKey);
    QDateTime due;
    if (!lastAsk.isValid()) {
        const QDateTime firstUse = GetPrefsDateValue(kFirstUseDateKey);
        if (!firstUse.isValid())
            return;
        due = firstUse.addDays(14);
    } else {
        due = lastAsk.addDays(14);
    }
    // The time must be past the due moment, not equal to it: a last prompt on 1 March at 10:00
    // allows the next one only after 10:00 on 15 March.
    if (!(now > due))
        return;
    if (!Services().newRateWindow) {
        DebugLogTVL(QStringLiteral("Rating prompt: the rating window is not available."));
        return;
    }
    if (QWidget* window = Services().newRateWindow()) {
        // The prompt counts as asked when it shows, which may be later, behind
        // the other windows of the turn, or never, when the program quits first.
        WindowTurns::ShowInTurnTVL(window, [window] {
            showInFront(window);
            CorePreferences::SetPrefsValue(CorePreferences::kRateLastAskKey, QDateTime::currentDateTime());
        });
    }
}

QColor DarkHighlightColor()
{
    return SystemColorsTVL::SystemColorTVL(SystemColorsTVL::SystemColor::alternateSelectedControlColor);
}

QColor InactiveHighlightColor()
{
    return SystemColorsTVL::SystemColorTVL(SystemColorsTVL::SystemColor::secondarySelectedControlColor);
}

void DebugLogShow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Hidden windows are passed over, so an open log window comes to the front, while one that
        // is merely hidden leads to a new window.
        if (dynamic_cast<DebugLogWindowInterface*>(w) && w->isVisible()) {
            showInFront(w);
            return;
        }
    }
    if (!Services().newDebugLogWindow) {
        DebugLogTVL(QStringLiteral("Debug log: the debug log window is not available."));
        return;
    }
    QWidget* w = Services().newDebugLogWindow();
    // A null result from the callable also gives null here, so the return below covers both no
    // window and one of another kind.
    auto* window = dynamic_cast<DebugLogWindowInterface*>(w);
    if (!window)
        return;
    // The window takes the waiting lines with its load (DebugLogLinesTakingPending).
    window->ConfigureControls();
    showInFront(w, 1);
}

void ShowAboutWindow()
{
    for (WindowTVL* w : WindowTVL::OpenWindowsTVL()) {
        // An About window that is already closing can still be in the list. Showing that one would
        // leave the player without a window, so it is skipped and a new one made.
        if (auto* about = qobject_cast<wndAbout*>(w); about && !about->ClosedForSureTVL) {
            about->Show(QString(), false);
            return;
        }
    }
    auto* about = new wndAbout;
    about->SetAnimationStyle(1);
    about->PlaceOverOwnerTVL();
    about->Show(QString(), false);
}

} // namespace CoreBasicUI
