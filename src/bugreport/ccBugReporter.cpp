// The reporter panel's behaviour: sending, saving, the crash-log page, closing
// and the contacts.
#include "bugreport/ccBugReporter.h"

#include "base/ApplicationHooks.h"
#include "base/ProductFacts.h"
#include "bugreport/BugReporter.h"
#include "bugreport/ReportForm.h"
#include "bugreport/ThreadSystemReport.h"
#include "core/CoreBasicUI.h"
#include "core/HTTPSocketTVL.h"
#include "files/FolderDialogOptionsTVL.h"
#include "files/FolderItemExtension.h"
#include "platform/PersonalData.h"
#include "update/SoftwareUpdate.h"
#include "util/GlobalLocalization.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Shared by both ways to fail: a reply that does not count as success and a connection error.
const QString kFailureHeader = QStringLiteral("Report failed to be submitted!");

// The detail follows the header after a blank line; an empty detail leaves the header alone,
// without trailing line breaks.
void Message(const QString& header, const QString& detail)
{
    CoreBasicUI::MsgBoxTVL(detail.isEmpty() ? header : header + QStringLiteral("\n\n") + detail, false, true, false,
                           nullptr);
}

} // namespace

// The address and the connection are checked while the form page is still showing, so an early
// return leaves the form as it was. After that the work goes on in stages: the worker runs, the
// watch timer notices its end and posts the form, and one of the two socket handlers leaves the
// uploading page.
void ccBugReporter::btnSubmitReport_Pressed()
{
    switch (ReportForm::CheckEmail(m_txtEMail->text())) {
    case ReportForm::EmailProblem::Missing:
        Message(QStringLiteral("Sorry, we cannot submit this report as you have not specified an e-mail address, and "
                               "we need it to process this request."),
                QStringLiteral("If we cannot reproduce this issue from the details in the report, we may need to "
                               "contact you for more information. Additionally, without specifying an e-mail address, "
                               "we would not be able to contact you when this bug has been resolved."));
        return;
    case ReportForm::EmailProblem::NoAtSign:
        Message(QStringLiteral("Sorry, we cannot submit this report as the e-mail address is not complete."),
                QStringLiteral("An e-mail address holds an \"@\", as in you@example.org. Please check the address, "
                               "so that we can contact you about this report."));
        return;
    case ReportForm::EmailProblem::None:
        break;
    }
    if (!CoreBasicUI::HasInternetConnection()) {
        Message(QStringLiteral("Failed to submit report as no internet connection was found."),
                QStringLiteral("Please connect to the internet and try again."));
        return;
    }

    m_panMain->setCurrentIndex(1);
    IsReporting = true;
    // The report is sent instead: a profile still being collected for the
    // preview is stopped with its worker below, and no preview follows.
    m_showWhenCollected = false;
    m_btnShowWhatWillBeSent->setEnabled(true);
    // Counted here: the worker cannot look at the widgets.
    BugReporter::RuntimeObjectCount();
    // Assigning destroys an earlier worker, whose destructor waits for it to end; only then is the
    // new one set up. A worker is started even with the box unticked: it ends without a profile,
    // and sending takes the same path through the timer.
    m_xSystemProfilerThread = std::make_unique<ThreadSystemReport>();
    // The worker keeps the choice made at this moment, and the timer reads it back from there, so
    // the profile and the flag in the form belong together.
    m_xSystemProfilerThread->ObtainProfile = m_chkIncludeProfile->Value();
    m_xSystemProfilerThread->Start();
    m_tmrThreadCheckFinished->start();
}

// Polls the worker from the main thread. A tick answers a pause, finds the worker still busy and
// returns, or finds it finished and then opens the preview or posts the report.
void ccBugReporter::tmrThreadCheckFinished_Action()
{
    ThreadSystemReport* worker = m_xSystemProfilerThread.get();
    if (!worker) {
        m_tmrThreadCheckFinished->stop();
        return;
    }
    const ThreadTVL::State state = worker->ThreadState();
    if (state == ThreadTVL::State::Paused) {
        // The flag keeps one pause from being answered twice if another tick comes before the
        // worker has moved on. It is set before Resume, so the worker is not released with its
        // pause still marked as open.
        if (!worker->PauseReasonFinished) {
            if (worker->PauseReason == -1)
                update();
            worker->PauseReasonFinished = true;
            worker->Resume();
        }
        return;
    }
    // The worker writes its result without a lock, so the result is read only once isFinished()
    // confirms that the thread has ended.
    if (state != ThreadTVL::State::NotRunning || !worker->isFinished())
        return;

    // Stopped before anything else, or the next tick would find the same finished worker and post
    // the report again.
    m_tmrThreadCheckFinished->stop();
    if (m_showWhenCollected) {
        m_showWhenCollected = false;
        m_btnShowWhatWillBeSent->setEnabled(true);
        ShowWhatWillBeSent(WhatWillBeSent(worker->ObtainProfile, worker->SystemProfileResult));
        return;
    }
    m_sktReport->SetFormData(ReportForm::Build(FormInput(worker->ObtainProfile, worker->SystemProfileResult)));
    m_sktReport->Post(ReportForm::EndpointURL());
}

void ccBugReporter::sktReport_ContentReceived(const QString& url, qint64 status, const QString& content)
{
    Q_UNUSED(url);
    IsReporting = false;
    const ReportForm::Reply reply = ReportForm::Judge(status, content);
    // Disabled for every reply first, so the button cannot keep its state from an earlier report.
    m_btnViewReport->setEnabled(false);
    if (!reply.success) {
        m_panMain->setCurrentIndex(0);
        Message(kFailureHeader, reply.detail);
        return;
    }
    // Stored even if the link may not be opened; the button's handler checks it again.
    m_supportTicketLink = reply.link;
    // Only a page of the maker's own server is ever opened from a reply.
    m_btnViewReport->setEnabled(ReportForm::IsViewableLink(reply.link, CoreWhiteLabel::ServerBaseURL()));
    m_panMain->setCurrentIndex(2);
}

// The player returns to the form with the typed text still in it and can send again.
void ccBugReporter::sktReport_Error(const QString& message)
{
    IsReporting = false;
    m_panMain->setCurrentIndex(0);
    Message(kFailureHeader, GlobalLocalization::LocalizeTVL(QStringLiteral("Error: ^0"), {message}));
}

// The timer stops first, so no tick follows once the worker is gone. Waiting for the worker blocks
// the main thread until it has ended. Each part is tested before use, so closing also works when
// nothing is pending.
void ccBugReporter::Event_Closing()
{
    if (m_tmrThreadCheckFinished)
        m_tmrThreadCheckFinished->stop();
    if (m_xSystemProfilerThread) {
        // Cooperative: the worker ends at its next pause or tool slice.
        m_xSystemProfilerThread->Stop();
        m_xSystemProfilerThread->wait();
        m_xSystemProfilerThread.reset();
    }
    if (m_sktReport)
        m_sktReport->CloseTVL();
    if (m_xPicker) {
        // Both links are cut before close(), so that closing the picker cannot call back into this
        // panel. The local pointer is needed because m_xPicker is already null by then.
        CNContactPickerTVL* picker = m_xPicker;
        picker->xInterface = nullptr;
        m_xPicker = nullptr;
        picker->close();
    }
}

// ---- Close, quit, save, view ----------------------------------------------------

void ccBugReporter::CloseOrQuit(QPushButton* button)
{
    // The visible label chooses the action. If the label is changed or translated where it is set,
    // this text must follow, or the button would close the window instead of ending the program.
    if (button->text() == QLatin1String("Quit Now")) {
        BugReporter::EndProcessAfterCrash();
        return;
    }
    // window() returns the panel itself when no window holds it; there is then no host to close.
    if (QWidget* host = window(); host && host != this)
        host->close();
}

void ccBugReporter::btnCloseQuitFirstPage_Pressed()
{
    CloseOrQuit(m_btnCloseQuitFirstPage);
}

void ccBugReporter::btnCloseQuitLastPage_Pressed()
{
    CloseOrQuit(m_btnCloseQuitLastPage);
}

// With version 1.2.3 the untranslated name is "Crash log for Zorvath II (1.2.3).txt". The
// extension is added after localizing, so a translation cannot lose it.
QString ccBugReporter::SaveReportFileName()
{
    return GlobalLocalization::LocalizeTVL(QStringLiteral("Crash log for ^0"),
                                           {QStringLiteral("Zorvath II (") + ProductFacts::Version() + u')'})
           + QStringLiteral(".txt");
}

void ccBugReporter::btnSaveReport_Pressed()
{
    const QString destination = FolderItemExtension::GetSaveFileTVL(QString(), QString(), SaveReportFileName(), QString());
    if (destination.isEmpty())
        return;
    // The short profile skips the external program, which could otherwise block the interface here
    // on the main thread. It is written whatever the tick box says, since saving sends nothing.
    const QString text = BugReporter::GetSystemProfile(false, false) + QStringLiteral("\n\n") + ScrubbedCrashLog();
    if (!FolderItemExtension::SaveInfoToFileTVL(destination, text, true, false))
        CoreBasicUI::MsgBoxTVL(QStringLiteral("Failed to save crash report!"), false, true, false, nullptr);
}

// The link comes from a server reply, so it is checked again at the moment of opening instead of
// relying on the button being disabled.
void ccBugReporter::btnViewReport_Pressed()
{
    if (!ReportForm::IsViewableLink(m_supportTicketLink, CoreWhiteLabel::ServerBaseURL()))
        return;
    CoreBasicUI::OpenWebPage(QUrl(m_supportTicketLink.trimmed()));
}

void ccBugReporter::btnViewCrashLog_Pressed()
{
    m_panMain->setCurrentIndex(3);
}

void ccBugReporter::btnGoBack_Pressed()
{
    m_panMain->setCurrentIndex(0);
}

// Takes the text from the control, not from TheCrashLog, which is kept unscrubbed.
void ccBugReporter::btnCopyToClip_Pressed()
{
    QGuiApplication::clipboard()->setText(m_txtCrashLog->toPlainText());
}

ReportForm::Input ccBugReporter::FormInput(bool includeSystemInformation, const QString& systemProfile) const
{
    ReportForm::Input input;
    input.name = m_txtName->text();
    input.email = m_txtEMail->text();
    input.subject = m_txtNameOfFeature->text();
    input.message = m_txtReproducing->toPlainText();
    input.crashLog = ScrubbedCrashLog();
    input.systemProfile = systemProfile;
    input.reporterStyle = ReporterStyle;
    input.includeSystemInformation = includeSystemInformation;
    return input;
}

// Scrubs a copy on each call; TheCrashLog itself stays as the host window set it.
QString ccBugReporter::ScrubbedCrashLog() const
{
    return PersonalData::Scrub(TheCrashLog);
}

// Goes through the same FormInput and Build as sending, so a field added there appears in the
// preview too.
QString ccBugReporter::WhatWillBeSent(bool includeSystemInformation, const QString& systemProfile) const
{
    return ReportForm::Describe(ReportForm::Build(FormInput(includeSystemInformation, systemProfile)));
}

// Without the system information nothing slow has to be collected, so the preview opens at once.
// Otherwise the timer opens it later and enables the button again.
void ccBugReporter::btnShowWhatWillBeSent_Pressed()
{
    if (!m_chkIncludeProfile->Value()) {
        ShowWhatWillBeSent(WhatWillBeSent(false, QString()));
        return;
    }
    // Starting again now would replace the running worker and throw away what it has collected.
    if (m_showWhenCollected)
        return;
    // The profile program may take its full time limit: the profile worker
    // collects it, and the window opens when it is done.
    m_showWhenCollected = true;
    m_btnShowWhatWillBeSent->setEnabled(false);
    // Counted here: the worker cannot look at the widgets.
    BugReporter::RuntimeObjectCount();
    m_xSystemProfilerThread = std::make_unique<ThreadSystemReport>();
    m_xSystemProfilerThread->ObtainProfile = true;
    m_xSystemProfilerThread->Start();
    m_tmrThreadCheckFinished->start();
}

// The window is not modal, so the panel stays usable and several previews can be open. Each is
// freed when it closes, or with the panel as its parent.
void ccBugReporter::ShowWhatWillBeSent(const QString& text)
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("dlgWhatWillBeSent"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("What will be sent"));
    auto* layout = new QVBoxLayout(dialog);
    auto* view = new QPlainTextEdit(text, dialog);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // A Close button has the reject role, so the button box reports it through rejected().
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    layout->addWidget(buttons);
    dialog->resize(560, 480);
    dialog->show();
}

// ---- Contacts -------------------------------------------------------------------

void ccBugReporter::btnAutoFill_Pressed()
{
    // One picker at a time: while one is open, a further press does nothing.
    if (m_xPicker)
        return;
    m_xPicker = new CNContactPickerTVL(this);
    // Set before the picker is shown, so that a choice finds its way to ContactSelected.
    m_xPicker->xInterface = this;
    m_xPicker->ShowRelativeTo(m_btnAutoFill);
}

void ccBugReporter::ContactSelected(const VCardContacts::Contact& contact)
{
    const QString email = CNContactModule::FirstEMailTVL(contact);
    const QString name = CNContactModule::DisplayNameTVL(contact);
    if (!email.isEmpty())
        m_txtEMail->setText(email);
    if (!name.isEmpty())
        m_txtName->setText(name);
}

// Forgets the picker at once, without waiting for its deletion to clear the QPointer, so the next
// press can open a new one.
void ccBugReporter::ContactPickerClosed()
{
    m_xPicker = nullptr;
}
