#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class ccSoftwareUpdate;
class QUrl;

// The update members of the product hooks: the maker's server address, the
// version-check address and the progress report to the open Updates panes.
namespace CoreWhiteLabel {

// The maker's web server: the preference "ServerBaseURL" when set (tests point
// it at a local fixture), else the built-in address.
QString ServerBaseURL();
inline const QString kServerBaseURLKey = QStringLiteral("ServerBaseURL");

// An address on the maker's server: the path, then the query with the keys in
// the order given and every value percent-encoded (also "+", "&" and "=").
QString ServerRequestURL(const QString& path, const QList<QPair<QString, QString>>& query);

// The https address of the version check on the maker's server: the title,
// the version and the operating system's name and version, then "type=normal".
QString UpdateCheckURL();

// The Updates panes, in the order they were made. A pane adds itself when it
// is made and removes itself when it is destroyed; the list does not keep a
// pane alive.
inline QList<QPointer<ccSoftwareUpdate>> xUpdateGUIs;

// Hands one update status to every listed pane that is still embedded in an
// open window, the last made first, and drops the panes that are not.
// A maximum of 0 means the size of the answer is not known.
void SoftwareUpdateProgress(qint64 value, qint64 maximum, bool busy, const QString& status);

// Gives the check-at-launch box of the Updates pane of the open preferences
// window the value chosen in the update window; nothing when none is open.
void SoftwareUpdateRefreshAutoCheckGUI(bool value);

// Opens an address in the user's browser with CoreBasicUI::OpenWebPage (a box
// gives the address when no browser could be opened). Only https (http
// becomes https) and mailto addresses are opened; any other is not, and gets
// a debug-log line. `done`, when given, learns whether the page opened.
void OpenURLTVL(const QUrl& url, std::function<void(bool opened)> done = {});

// Hands the update-check address, the progress report and the rating window
// to the entry points of the core services.
void InstallUpdateServices();

} // namespace CoreWhiteLabel
