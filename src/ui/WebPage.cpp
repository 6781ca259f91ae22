#include "ui/WebPage.h"

#include "base/ApplicationHooks.h"
#include "base/DebugLog.h"
#include "platform/WebBrowser.h"
#include "ui/MsgBox.h"

namespace CoreBasicUI {
namespace {

// As Quit & Install says when no file manager shows the update: the player
// still learns where to go.
const QString kNoBrowser =
    QStringLiteral("No web browser could be opened to show the page.\n\nPlease open this address yourself:\n%1");

} // namespace

void OpenWebPage(const QUrl& url, std::function<void(bool opened)> done)
{
    if (AppHooks().openURL && AppHooks().openURL(url)) {
        if (done)
            done(true);
        return;
    }
    WebBrowser::Open(url, [url, done = std::move(done)](const WebBrowser::Outcome& outcome) {
        if (done)
            done(outcome.opened);
        if (outcome.opened)
            return;
        const QString address = url.toDisplayString();
        DebugLogTVL(QStringLiteral("No web browser could be opened for ") + address + QStringLiteral(": ")
                    + outcome.problem);
        MsgBoxTVL(kNoBrowser.arg(address));
    });
}

} // namespace CoreBasicUI
