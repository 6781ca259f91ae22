#pragma once

#include "core/CoreBasicUI.h"
#include "core/HTTPSocketTVL.h"

#include <QString>

// What the update feed says about this product.
struct UpdateFeed {
    enum class Result { Unparsable, NoProduct, Found };
    Result result = Result::Unparsable;
    // Each missing element reads as the empty text.
    QString version;
    QString downloadURL;
    QString releaseNotes;
    QString requirements;
    QString requiredSystemVersion;
    QString sha256;
    QString size;
};

// The update check: asks the maker's server which version is posted, compares
// it with the running one, stores the outcome and the time of the answer
// ("SoftwareUpdateLastMsg", "SoftwareUpdateLastCheck"), reports progress to
// the Updates panes and, for a newer version, opens the update window.
//
// Only a 2xx answer is read as the feed: any other status, like a failed
// request, stores "Error: ..." and leaves the time of the last answer alone.
// A check the user started shows that error in a message box.
class LegacyUpdateEngine : public HTTPSocketTVL, public CoreBasicUI::UpdateCheckerInterface {
    Q_OBJECT
public:
    explicit LegacyUpdateEngine(QObject* parent = nullptr);

    // True for a check the user asked for: every outcome is shown.
    bool showAllNotices = false;

    bool LikelyBusy() const override { return HTTPSocketTVL::LikelyBusy(); }
    void SetShowAllNotices(bool showAll) override { showAllNotices = showAll; }
    void Get(const QString& url) override { HTTPSocketTVL::Get(url); }

    // Reads the feed, shows what the check shows and returns the outcome text.
    QString ParsePage(const QString& text);

    // Reads the product's entry of a feed; a parse error is shown in a
    // message box when `showErrors`, else written to the debug log.
    static UpdateFeed ReadFeed(const QString& text, bool showErrors);

    static const QString kOutcomeUnparsable;
    static const QString kOutcomeNoProduct;
    static const QString kOutcomeSameVersion;
    static const QString kOutcomeOlderPosted;
    static const QString kOutcomeNewer; // "^0": the posted version

private:
    void Event_Error(const QString& message);
    void Event_ReceivingProgressed(qint64 received, qint64 total, const QByteArray& newData);
    void Event_ContentReceived(const QString& url, qint64 status, const QString& content);
    void Failed(const QString& message);
    void Notice(const QString& outcome);
};
