#pragma once

#include "bugreport/CNContactModule.h"
#include "bugreport/ReportForm.h"
#include "controls/TextAreaUndo.h"
#include "controls/TextFieldUndo.h"
#include "ui/CanvasTVL.h"
#include "ui/CheckboxTVL.h"
#include "ui/ContainerTVL.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "core/HTTPSocketTVL.h"
class ThreadSystemReport;

// The reporter panel: the form in which the player writes a support request or
// a bug report, watches it being sent, sees the confirmation and reads the crash
// log. Four pages: the form (0), uploading (1), received (2) and the crash log
// (3). Its host window sets TheCrashLog and ReporterStyle, then calls
// ConfigureControls, then shows itself.
//
// Styles: 0 contact support, 1 a crash report found at start-up, -1 the program
// has just crashed ("Quit Now" ends it). In every style the player can read the
// whole form before sending it ("Show what will be sent").
class ccBugReporter : public ContainerTVL, public CNContactPickerInterfaceTVL {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 600;
    static constexpr int kDesignHeight = 550;

    explicit ccBugReporter(QWidget* parent = nullptr);
    ~ccBugReporter() override;

    QString TheCrashLog;
    qint64 ReporterStyle = 0;
    // True from "Send Report" until the reply or the error.
    bool IsReporting = false;

    // Applies ReporterStyle: the host window's title, the icon, the texts and
    // the buttons.
    void ConfigureControls();
    // Ends the pending work: the watch timer, the profile worker, the
    // connection, the contact picker. The host window calls it as it closes.
    void Event_Closing();

    // ---- Members ----------------------------------------------------------
    QStackedWidget* panMain() const { return m_panMain; }
    CanvasTVL* cvsAppIcon() const { return m_cvsAppIcon; }
    QLabel* lblBigBoldInfo() const { return m_lblBigBoldInfo; }
    QLabel* lblShortHelp() const { return m_lblShortHelp; }
    QLabel* lblBigInfo(int index) const { return index == 0 ? m_lblName : index == 1 ? m_lblEMail : nullptr; }
    TextFieldUndo* txtName() const { return m_txtName; }
    TextFieldUndo* txtEMail() const { return m_txtEMail; }
    QFrame* Separator1() const { return m_separator; }
    QLabel* lblSubjectTitle() const { return m_lblSubjectTitle; }
    TextFieldUndo* txtNameOfFeature() const { return m_txtNameOfFeature; }
    QLabel* lblStepsTitle() const { return m_lblStepsTitle; }
    TextAreaUndo* txtReproducing() const { return m_txtReproducing; }
    CheckboxTVL* chkIncludeProfile() const { return m_chkIncludeProfile; }
    QPushButton* btnShowWhatWillBeSent() const { return m_btnShowWhatWillBeSent; }
    QPushButton* btnCloseQuitFirstPage() const { return m_btnCloseQuitFirstPage; }
    QPushButton* btnSaveReport() const { return m_btnSaveReport; }
    QPushButton* btnSubmitReport() const { return m_btnSubmitReport; }
    QToolButton* btnAutoFill() const { return m_btnAutoFill; }
    QPushButton* btnViewCrashLog() const { return m_btnViewCrashLog; }
    QProgressBar* arwBusy() const { return m_arwBusy; }
    QLabel* lblUploadingReport() const { return m_lblUploadingReport; }
    CanvasTVL* cvsSmile() const { return m_cvsSmile; }
    QLabel* lblReportReceived() const { return m_lblReportReceived; }
    QPushButton* btnViewReport() const { return m_btnViewReport; }
    QPushButton* btnCloseQuitLastPage() const { return m_btnCloseQuitLastPage; }
    TextAreaUndo* txtCrashLog() const { return m_txtCrashLog; }
    QPushButton* btnGoBack() const { return m_btnGoBack; }
    QPushButton* btnCopyToClip() const { return m_btnCopyToClip; }
    HTTPSocketTVL* sktReport() const { return m_sktReport; }
    QTimer* tmrThreadCheckFinished() const { return m_tmrThreadCheckFinished; }
    CNContactPickerTVL* xPicker() const { return m_xPicker; }
    ThreadSystemReport* xSystemProfilerThread() const { return m_xSystemProfilerThread.get(); }
    QString SupportTicketLink() const { return m_supportTicketLink; }

    // ---- Handlers (named after the member and its event) -------------------
    void btnSubmitReport_Pressed();
    void btnCloseQuitFirstPage_Pressed();
    void btnCloseQuitLastPage_Pressed();
    void btnSaveReport_Pressed();
    void btnViewReport_Pressed();
    void btnAutoFill_Pressed();
    void btnViewCrashLog_Pressed();
    void btnGoBack_Pressed();
    void btnCopyToClip_Pressed();
    void btnShowWhatWillBeSent_Pressed();
    void sktReport_ContentReceived(const QString& url, qint64 status, const QString& content);
    void sktReport_Error(const QString& message);
    void tmrThreadCheckFinished_Action();

    // CNContactPickerInterfaceTVL: a picked contact fills a field only with a
    // non-empty value, so an address the player typed is kept.
    void ContactSelected(const VCardContacts::Contact& contact) override;
    void ContactPickerClosed() override;

    // The text "Show what will be sent" presents: the form as it would be
    // sent, with the given profile when the system information goes along.
    QString WhatWillBeSent(bool includeSystemInformation, const QString& systemProfile) const;
    // The default file name of Save Report.
    static QString SaveReportFileName();

protected:
    void Resizing() override;
    void Resized() override;

private:
    // What the player typed, the crash log and the style, as the report sends them;
    // the profile goes only with the system information.
    ReportForm::Input FormInput(bool includeSystemInformation, const QString& systemProfile) const;
    // TheCrashLog as the player reads, sends and saves it: the backtrace names
    // the executable by its path, which may lie in the home folder.
    QString ScrubbedCrashLog() const;
    // A control's rectangle at the design size and the edges it keeps its distance to.
    struct Placement {
        QPointer<QWidget> control;
        QRect design;
        bool left = false, top = false, right = false, bottom = false;
    };

    void CreateControls();
    void Place(QWidget* control, int left, int top, int width, int height, const char* locks);
    void SetPlacedWidth(QWidget* control, int width);
    void ApplyEdgeLocks();
    void RepositionControls();
    void SetWindowTitleTVL(const QString& title);
    void SetIcon(const char* picture1x, const char* picture2x);
    void CloseOrQuit(QPushButton* button);
    // Opens the window that shows the report's text.
    void ShowWhatWillBeSent(const QString& text);

    QPointer<QStackedWidget> m_panMain;
    QPointer<CanvasTVL> m_cvsAppIcon;
    QPointer<QLabel> m_lblBigBoldInfo;
    QPointer<QLabel> m_lblShortHelp;
    QPointer<QLabel> m_lblName;
    QPointer<QLabel> m_lblEMail;
    QPointer<TextFieldUndo> m_txtName;
    QPointer<TextFieldUndo> m_txtEMail;
    QPointer<QFrame> m_separator;
    QPointer<QLabel> m_lblSubjectTitle;
    QPointer<TextFieldUndo> m_txtNameOfFeature;
    QPointer<QLabel> m_lblStepsTitle;
    QPointer<TextAreaUndo> m_txtReproducing;
    QPointer<CheckboxTVL> m_chkIncludeProfile;
    QPointer<QPushButton> m_btnShowWhatWillBeSent;
    QPointer<QPushButton> m_btnCloseQuitFirstPage;
    QPointer<QPushButton> m_btnSaveReport;
    QPointer<QPushButton> m_btnSubmitReport;
    QPointer<QToolButton> m_btnAutoFill;
    QPointer<QPushButton> m_btnViewCrashLog;
    QPointer<QProgressBar> m_arwBusy;
    QPointer<QLabel> m_lblUploadingReport;
    QPointer<CanvasTVL> m_cvsSmile;
    QPointer<QLabel> m_lblReportReceived;
    QPointer<QPushButton> m_btnViewReport;
    QPointer<QPushButton> m_btnCloseQuitLastPage;
    QPointer<TextAreaUndo> m_txtCrashLog;
    QPointer<QPushButton> m_btnGoBack;
    QPointer<QPushButton> m_btnCopyToClip;
    QPointer<HTTPSocketTVL> m_sktReport;
    QPointer<QTimer> m_tmrThreadCheckFinished;
    QPointer<CNContactPickerTVL> m_xPicker;
    std::unique_ptr<ThreadSystemReport> m_xSystemProfilerThread;
    // The worker collects the profile for "Show what will be sent", not for sending.
    bool m_showWhenCollected = false;
    QString m_supportTicketLink;
    QList<Placement> m_placements;
};
