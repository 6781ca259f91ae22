#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The announcements checker. This build carries a stand-in: it sends no
// request.
class WebNotices : public QObject {
    Q_OBJECT
public:
    explicit WebNotices(QObject* parent = nullptr);

    bool LikelyBusy = false;
};

namespace CoreWhiteLabel {

// The one announcements checker, made at every start-up.
inline std::unique_ptr<WebNotices> xWebNoticeChecker;

// Sends the announcements request in the background; does nothing without a
// checker or while it is busy.
void CheckForWebNotices();

// The maker's web server: the preference "ServerBaseURL" when set (tests point
// it at a local fixture), else the built-in address.
QString ServerBaseURL();
inline const QString kServerBaseURLKey = QStringLiteral("ServerBaseURL");

// The https address of the version check on the maker's server.
QString UpdateCheckURL();

// Passes update-check progress to the open Updates panes (none in this build).
void SoftwareUpdateProgress(int value, int maximum, bool busy, const QString& status);

// Hands the update-check address and progress report to the entry points of
// the core services.
void InstallUpdateServices();

} // namespace CoreWhiteLabel
