#include "ui/WebPage.h"

#include "base/ApplicationHooks.h"
#include "base/DebugLog.h"
#include "platform/WebBrowser.h"
#include "ui/MsgBox.h"
#include "util/UniversalExtension.h"

namespace CoreBasicUI {
namespace {

// As Quit & Install says when no file manager shows the update: the player
// still learns where to go.
const QString kNoBrowser =
    QStringLiteral("No web browser could be opened to show the page.\n\nPlease open this address yourself:\n%1");
// A mail link goes to the e-mail program, not to a browser, and the player
// writes to the address itself, not to a "mailto:" text.
const QString kNoMailProgram =
    QStringLiteral("No e-mail program could be opened to write to this address.\n\nPlease write to it yourself:\n%1");

bool IsMailLink(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
}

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
        const bool mail = IsMailLink(url);
        const QString address = mail ? url.path(QUrl::FullyDecoded) : url.toDisplayString();
        DebugLogTVL((mail ? QStringLiteral("No e-mail program could be opened for ")
                          : QStringLiteral("No web browser could be opened for "))
                    + address + QStringLiteral(": ") + outcome.problem);
        // A link can come from the maker's server (an announcement): the box
        // shows at most the start of a long one, the debug log all of it.
        MsgBoxTVL((mail ? kNoMailProgram : kNoBrowser).arg(UniversalExtension::ShownInMessageTVL(address)));
    });
}

} // namespace CoreBasicUI
