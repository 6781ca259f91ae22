#pragma once

#include "core/CoreBasicUI.h"

#include <QObject>
#include <QString>

// The software-update checker. This build carries a stand-in with the members
// its callers use: it sends no request, and a check the user asked for says
// that checking is not available.
class LegacyUpdateEngine : public QObject, public CoreBasicUI::UpdateCheckerInterface {
    Q_OBJECT
public:
    explicit LegacyUpdateEngine(QObject* parent = nullptr);

    // True for a check the user asked for: every outcome is shown.
    bool showAllNotices = false;

    bool LikelyBusy() const override { return false; }
    void SetShowAllNotices(bool showAll) override { showAllNotices = showAll; }
    void Get(const QString& url) override;
};
