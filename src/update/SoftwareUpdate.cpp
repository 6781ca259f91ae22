#include "update/SoftwareUpdate.h"

#include "base/ProductFacts.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "core/HTTPSocketTVL.h"
#include "platform/SystemInfo.h"
#include "ui/CheckboxTVL.h"
#include "ui/WindowTVL.h"
#include "update/ccSoftwareUpdate.h"
#include "update/wndRate.h"
#include "util/GlobalMethods.h"

#include <QUrl>
#include <QUrlQuery>

namespace CoreWhiteLabel {
namespace {

// A pane still embedded in a window that has not closed.
bool hasOpenWindow(const ccSoftwareUpdate* pane)
{
    if (!pane)
        return false;
    const QWidget* window = pane->window();
    if (window == pane)
        return false;
    const auto* tvl = qobject_cast<const WindowTVL*>(window);
    return !tvl || !tvl->ClosedForSureTVL;
}

} // namespace

QString ServerBaseURL()
{
    const QString stored = CorePreferences::GetPrefsStrValue(kServerBaseURLKey);
    return stored.isEmpty() ? HTTPSocketTVL::DefaultServerBaseURL() : stored;
}

QString ServerRequestURL(const QString& path, const QList<QPair<QString, QString>>& query)
{
    QUrl url(ServerBaseURL());
    // Exactly one "/" between the base and the path, whether or not the base ends in one.
    QString base = url.path();
    while (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + path);
    QUrlQuery items;
    // Encoded by hand: QUrlQuery leaves "+" alone, which servers read as a blank.
    for (const auto& [key, value] : query)
        items.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(items);
    return url.toString(QUrl::FullyEncoded);
}

QString UpdateCheckURL()
{
    return ServerRequestURL(QStringLiteral("/postback/versioncheck.php"),
                            {{QStringLiteral("fullappname"), QStringLiteral("Zorvath II")},
                             {QStringLiteral("appversion"), ProductFacts::Version()},
                             {QStringLiteral("sysplatform"), SystemInfo::OSName()},
                             {QStringLiteral("sysversion"), GlobalMethods::GetSystemVersion(true)},
                             {QStringLiteral("type"), QStringLiteral("normal")}});
}

void SoftwareUpdateProgress(qint64 value, qint64 maximum, bool busy, const QString& status)
{
    // From the last entry down, so that dropping one leaves the rest in place.
    for (qsizetype i = xUpdateGUIs.size() - 1; i >= 0; --i) {
        if (i >= xUpdateGUIs.size())
            continue;
        const QPointer<ccSoftwareUpdate> pane = xUpdateGUIs.at(i);
        if (!hasOpenWindow(pane))
            xUpdateGUIs.removeAt(i);
        else
            pane->UpdateFromStatus(value, maximum, busy, status);
    }
}

void SoftwareUpdateRefreshAutoCheckGUI(bool value)
{
    // Only the preferences window embeds an Updates pane.
    const QList<QPointer<ccSoftwareUpdate>> panes = xUpdateGUIs;
    for (const QPointer<ccSoftwareUpdate>& pane : panes) {
        if (hasOpenWindow(pane)) {
            pane->chkSUCheckAtStartup()->SetValue(value);
            return;
        }
    }
}

void OpenURLTVL(const QUrl& url, std::function<void(bool opened)> done)
{
    // The address comes from a setting: as in the HTML viewer, only https (an
    // http address is raised to https) and mailto reach the browser.
    QUrl target = url;
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0) {
        const QString secure = HTTPSocketTVL::EnsureHTTPS(url.toString(QUrl::FullyEncoded));
        if (secure.isEmpty()) {
            CoreBasicUI::DebugLogTVL(QStringLiteral("Not opened: only https and mailto addresses are opened (%1).")
                                         .arg(url.toDisplayString()));
            if (done)
                done(false);
            return;
        }
        target = QUrl(secure);
    }
    CoreBasicUI::OpenWebPage(target, std::move(done));
}

void InstallUpdateServices()
{
    CoreBasicUI::EntryPointServices& services = CoreBasicUI::Services();
    services.updateCheckURL = UpdateCheckURL;
    services.softwareUpdateProgress = SoftwareUpdateProgress;
    services.newRateWindow = [] { return new wndRate; };
}

} // namespace CoreWhiteLabel
