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

} // namespace CoreWhiteLabel
