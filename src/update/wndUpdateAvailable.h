#pragma once

#include "core/HTTPSocketTVL.h"
#include "ui/ApplicationIconCanvas.h"
#include "ui/CheckboxTVL.h"
#include "ui/HTMLViewerTVL.h"
#include "ui/WindowTVL.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QString>

#include <functional>

// The window that offers a newer version: the release notes, the update's
// requirements, the automatic-check box and the box that skips this version,
// and the Download button, whose caption is the state of the download:
// "Download" fetches the update into an exclusively created temporary file,
// "Stop" cancels it (the partial file is removed), "Quit && Install" places
// the verified file in the user's download folder under a safe free name,
// shows it in the file manager and quits. The downloaded file is never run or
// opened by the program.
class wndUpdateAvailable : public WindowTVL {
    Q_OBJECT
public:
    explicit wndUpdateAvailable(QWidget* parent = nullptr);
    ~wndUpdateAvailable() override;

    // Set by the update check before the window is shown.
    QString DownloadURL;
    bool assigning_values = false;
    QString foundVersion;
    // The temporary file the running or finished download writes ("" none).
    QString DownloadedFile;
    // The name the finished file is placed under.
    QString FinalFileName;
    QString RequiredSystemVersionMac;

    // The feed's checksum (hex SHA-256) and size of the download; empty when
    // the feed gives none. Without either the window says that the download
    // cannot be verified.
    void SetExpectedIntegrity(const QString& sha256, const QString& size);
    QString ExpectedSHA256() const { return m_expectedSHA256; }
    QString ExpectedSize() const { return m_expectedSize; }

    ApplicationIconCanvas* cvsAppIcon() const { return m_icon; }
    QLabel* lblMessage() const { return m_message; }
    QLabel* lblDetails() const { return m_details; }
    QLabel* lblThixVersionName() const { return m_installedVersion; }
    QLabel* lblCurrentVersion() const { return m_currentVersion; }
    CheckboxTVL* chkUpdates() const { return m_chkUpdates; }
    CheckboxTVL* chkDoNotRemind() const { return m_chkDoNotRemind; }
    QPushButton* btnDownload() const { return m_download; }
    HTMLViewerTVL* htmlReleaseNotes() const { return m_releaseNotes; }
    QProgressBar* progDownload() const { return m_progress; }
    HTTPSocketTVL* sktDownload() const { return m_socket; }
    QLabel* lblDownloadProgress() const { return m_downloadProgress; }
    QProgressBar* progWheel() const { return m_wheel; }
    QLabel* lblRequirements() const { return m_requirements; }
    QLabel* lblInstalledOSVersion() const { return m_installedOS; }
    QLabel* lblVerification() const { return m_verification; }

    void BeginDownload(const QString& url);
    // Ends any download, removes its partial file and shows `message` when
    // it is not empty.
    void CancelDownload(const QString& message);

    static const QString kCaptionDownload;
    static const QString kCaptionStop;
    static const QString kCaptionInstall;
    static const QString kUnverified;
    // No download is taken beyond this, whatever the feed says: more is no
    // update of this program but a server that does not stop.
    static constexpr qint64 kMaxDownloadBytes = qint64(1) << 30;

    // Test seam: replaces the application's quit after an install.
    static void SetQuitForTests(std::function<void()> quit);

protected:
    void Opening() override;
    void Closing() override;
    void Paint(QPainter& g) override;

private:
    void chkUpdates_ValueChanged();
    void chkUpdates_Opening();
    void chkDoNotRemind_ValueChanged();
    void btnDownload_Pressed();
    void sktDownload_Error(const QString& message);
    void sktDownload_HeadersReceived(const QString& url, qint64 status);
    void sktDownload_ReceivingProgressed(qint64 received, qint64 total, const QByteArray& newData);
    void sktDownload_FileReceived(const QString& url, qint64 status, const QString& file);
    void InstallUpdate();
    // Why the downloaded file does not match the feed, or "" when it does.
    QString VerificationProblem(const QString& file) const;
    // Removes a download that is not the update and says why: `problem`
    // completes "It ..." (what did not match the feed).
    void RefuseDownload(const QString& problem);
    // Why the feed's size rules the download out before it begins ("" when
    // it does not): no number, or more than the cap.
    QString FeedSizeProblem() const;
    // Ends a download before any of it is written (nothing is left) and says
    // why in the sentence `reason`.
    void RefuseBeforeDownload(const QString& reason);
    void ShowVerificationLine();
    void RemoveDownloadedFile();

    QString m_expectedSHA256;
    QString m_expectedSize;

    QPointer<ApplicationIconCanvas> m_icon;
    QPointer<QLabel> m_message;
    QPointer<QLabel> m_details;
    QPointer<QLabel> m_installedVersion;
    QPointer<QLabel> m_currentVersion;
    QPointer<CheckboxTVL> m_chkUpdates;
    QPointer<CheckboxTVL> m_chkDoNotRemind;
    QPointer<QPushButton> m_download;
    QPointer<HTMLViewerTVL> m_releaseNotes;
    QPointer<QProgressBar> m_progress;
    QPointer<HTTPSocketTVL> m_socket;
    QPointer<QLabel> m_downloadProgress;
    QPointer<QProgressBar> m_wheel;
    QPointer<QLabel> m_requirementsCaption;
    QPointer<QLabel> m_requirements;
    QPointer<QLabel> m_installedOSCaption;
    QPointer<QLabel> m_installedOS;
    QPointer<QFrame> m_separator;
    QPointer<QLabel> m_verification;
};
