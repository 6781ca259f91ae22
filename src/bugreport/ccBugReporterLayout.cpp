// The reporter panel's controls, its styles and its placement on resize.
#include "bugreport/ccBugReporter.h"

#include "bugreport/ThreadSystemReport.h"
#include "core/HTTPSocketTVL.h"
#include "ui/ExtensionGraphics.h"
#include "ui/ExtensionRectControl.h"
#include "ui/InterfacePictures.h"
#include "ui/SystemColorsTVL.h"
#include "util/GlobalLocalization.h"

namespace {

// Works on its own copy of the font, so a label keeps its family and size and gains only the
// weight.
QFont BoldFont(QFont font)
{
    font.setBold(true);
    return font;
}

// Hands the same pointer back with its own type, so a control can be created, named and stored in
// one expression.
template <typename T>
T* Named(T* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

// The panel takes its design size first: both differences in ApplyEdgeLocks are then zero, and the
// geometry Place sets is already the right one.
ccBugReporter::ccBugReporter(QWidget* parent)
    : ContainerTVL(parent)
{
    setAttribute(Qt::WA_TranslucentBackground, false);
    resize(kDesignWidth, kDesignHeight);
    CreateControls();
}

// A window's Closing may have called Event_Closing on this panel before, so that method has to
// bear a second call.
ccBugReporter::~ccBugReporter()
{
    Event_Closing();
}

// Records the rectangle the control has at the design size, in its parent's coordinates, with the
// edges it is tied to. Later layouts start from this record, so a control moved without Place goes
// unmanaged. The letters L, T, R and B must be capitals; their order does not matter, and a
// missing letter leaves that edge free.
void ccBugReporter::Place(QWidget* control, int left, int top, int width, int height, const char* locks)
{
    Placement p;
    p.control = control;
    p.design = QRect(left, top, width, height);
    const QByteArray l(locks);
    p.left = l.contains('L');
    p.top = l.contains('T');
    p.right = l.contains('R');
    p.bottom = l.contains('B');
    m_placements.append(p);
    control->setGeometry(p.design);
}

// Changes the recorded width, because a plain resize of the control would be undone by the next
// ApplyEdgeLocks. The recorded left edge stays, and a control that was never placed matches no
// entry.
void ccBugReporter::SetPlacedWidth(QWidget* control, int width)
{
    for (Placement& p : m_placements) {
        if (p.control == control)
            p.design.setWidth(width);
    }
    // The locks put the control back at its recorded left edge, and only then can it be centred by
    // its new width: Done, widened from 80 to 95 in a panel 600 wide, ends at 252.
    ApplyEdgeLocks();
    RepositionControls();
}

// Lays out the placed controls from how far the panel is from its design size. With a panel 700
// wide the difference is 100: Send Report, tied to the right, moves from 466 to 566, while a
// heading tied to both sides grows from 484 to 584. The same differences hold inside the pages,
// because the stack that carries them is tied to all four edges.
void ccBugReporter::ApplyEdgeLocks()
{
    const int dx = width() - kDesignWidth;
    const int dy = height() - kDesignHeight;
    for (const Placement& p : m_placements) {
        if (!p.control)
            continue;
        // Starting from the design rectangle and not from the current geometry keeps repeated
        // resizing from adding up.
        QRect r = p.design;
        // Tied to both sides a control stretches, tied to the right alone it moves; with neither,
        // or the left alone, it stays where it was designed. The vertical pair below works alike.
        if (p.left && p.right)
            r.setWidth(r.width() + dx);
        else if (p.right)
            r.moveLeft(r.left() + dx);
        if (p.top && p.bottom)
            r.setHeight(r.height() + dy);
        else if (p.bottom)
            r.moveTop(r.top() + dy);
        p.control->setGeometry(r);
    }
}

// Centres these five controls horizontally and leaves their height on the page alone. They are
// placed with the left and top locks, so ApplyEdgeLocks sets them back to their design position;
// this has to run after it. In a panel 700 wide the 128-wide picture goes to 286.
void ccBugReporter::RepositionControls()
{
    // The panel's width serves for controls inside the pages, since the stack starts at 0 and
    // spans the whole panel.
    const int panelWidth = width();
    for (QWidget* control : {static_cast<QWidget*>(m_arwBusy.data()), static_cast<QWidget*>(m_lblReportReceived.data()),
                             static_cast<QWidget*>(m_cvsSmile.data()), static_cast<QWidget*>(m_btnViewReport.data()),
                             static_cast<QWidget*>(m_btnCloseQuitLastPage.data())}) {
        if (!control)
            continue;
        // Truncated toward zero, not rounded down: -53.5 gives -53.
        const int left = static_cast<int>((static_cast<double>(panelWidth) - control->width()) / 2.0);
        control->move(left, control->y());
    }
}

// Does the same complete pass as Resized. Each pass starts from the recorded rectangles, so
// running both for one change of size gives the same result as running one.
void ccBugReporter::Resizing()
{
    ApplyEdgeLocks();
    RepositionControls();
}

void ccBugReporter::Resized()
{
    ApplyEdgeLocks();
    RepositionControls();
}

// Builds the four pages of the stack, then the connection and the timer, and joins the signals
// last, when every sender exists. It is meant to run once per panel: a second run would add a
// second set of controls and placements.
void ccBugReporter::CreateControls()
{
    m_panMain = Named(new QStackedWidget(this), "panMain");
    Place(m_panMain, 0, 0, kDesignWidth, kDesignHeight, "LTRB");
    QWidget* pages[4];
    // The loop variable refers to the array's slots, so each slot is filled, and a page's place in
    // the array is also its index in the stack: 0 form, 1 uploading, 2 received, 3 crash log.
    for (QWidget*& page : pages) {
        page = new QWidget(m_panMain);
        m_panMain->addWidget(page);
    }
    QWidget* form = pages[0];

    auto label = [this](QWidget* page, const char* name, const QString& text, QRect r, const char* locks) {
        auto* l = Named(new QLabel(text, page), name);
        // Markup in a label's text is shown as typed instead of being interpreted.
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        Place(l, r.x(), r.y(), r.width(), r.height(), locks);
        return l;
    };
    // The height in the given rectangle is not used: one at 505 and 20 high becomes 504 and 22
    // high, and both have their middle at 515.
    auto button = [this](QWidget* page, const char* name, const QString& text, QRect r, const char* locks) {
        auto* b = Named(new QPushButton(text, page), name);
        // None is the window's default button: Return presses the one that has
        // the focus, and in a text field it presses nothing.
        b->setAutoDefault(false);
        b->setDefault(false);
        ExtensionRectControl::ReturnPressesButtonTVL(b);
        // Push buttons here are 22 high, as the window's control check wants
        // them, one point higher up so that they keep their middle line.
        Place(b, r.x(), r.y() - 1, r.width(), 22, locks);
        return b;
    };
    auto field = [this](QWidget* page, const char* name, const QString& hint, QRect r, const char* locks) {
        auto* f = Named(new TextFieldUndo(page), name);
        f->setPlaceholderText(hint);
        SystemColorsTVL::FollowPaletteTVL(f, QPalette::PlaceholderText, SystemColorsTVL::PlaceholderColourTVL);
        Place(f, r.x(), r.y(), r.width(), r.height(), locks);
        return f;
    };
    auto area = [this](QWidget* page, const char* name, QRect r) {
        auto* a = Named(new TextAreaUndo(page), name);
        // Tab leaves the text area instead of typing a tab, which the focus chains below depend
        // on.
        a->setTabChangesFocus(true);
        a->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Place(a, r.x(), r.y(), r.width(), r.height(), "LTRB");
        return a;
    };

    // ---- Form page ----
    m_cvsAppIcon = Named(new CanvasTVL(form), "cvsAppIcon");
    m_cvsAppIcon->setFocusPolicy(Qt::NoFocus);
    Place(m_cvsAppIcon, 20, 14, 64, 64, "LT");
    // A first picture until ConfigureControls picks the one for the style. SetIcon uses the canvas
    // without a test, so the canvas has to exist by now.
    SetIcon("picReportABug", "picReportABug2x");

    m_lblBigBoldInfo = label(form, "lblBigBoldInfo", QStringLiteral("Create a technical support ticket."),
                             {96, 14, 484, 17}, "LTR");
    m_lblBigBoldInfo->setWordWrap(true);
    m_lblBigBoldInfo->setFont(BoldFont(m_lblBigBoldInfo->font()));
    m_lblShortHelp = label(form, "lblShortHelp",
                           QStringLiteral("Providing as much information as possible can help dramatically reduce the "
                                          "time required to isolate and fix bugs."),
                           {96, 39, 484, 28}, "LTR");
    m_lblShortHelp->setWordWrap(true);
    m_lblShortHelp->setFont(ExtensionGraphics::SmallFontTVL(m_lblShortHelp->font()));

    // This label and the e-mail one share an object name; the Index property, 0 here and 1 there,
    // tells them apart. A search by name alone can't.
    m_lblName = label(form, "lblBigInfo", QStringLiteral("Name:"), {96, 99, 53, 17}, "LT");
    m_lblName->setProperty("Index", 0);
    m_lblName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtName = field(form, "txtName", QStringLiteral("your full name"), {161, 96, 381, 22}, "LTR");
    m_lblEMail = label(form, "lblBigInfo", QStringLiteral("E-Mail:"), {96, 133, 53, 17}, "LT");
    m_lblEMail->setProperty("Index", 1);
    m_lblEMail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtEMail = field(form, "txtEMail", QStringLiteral("you@example.org"), {161, 130, 381, 22}, "LTR");

    m_separator = Named(new QFrame(form), "Separator1");
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    Place(m_separator, 96, 164, 484, 2, "LTR");

    m_lblSubjectTitle = label(form, "lblSubjectTitle", QStringLiteral("Subject:"), {96, 178, 484, 17}, "LTR");
    m_txtNameOfFeature = field(form, "txtNameOfFeature", QStringLiteral("a brief description of the problem"),
                               {96, 203, 484, 22}, "LTR");
    m_lblStepsTitle = label(form, "lblStepsTitle", QStringLiteral("Message:"), {96, 237, 484, 17}, "LTR");
    m_txtReproducing = area(form, "txtReproducing", {96, 262, 484, 193});
    m_txtReproducing->SetAllowStyledText(false);

    m_chkIncludeProfile = Named(new CheckboxTVL(QStringLiteral("Attach anonymous system information"), form),
                                "chkIncludeProfile");
    Place(m_chkIncludeProfile, 96, 466, 290, 20, "LB");
    // The player reads everything the report carries before it leaves the machine.
    m_btnShowWhatWillBeSent = button(form, "btnShowWhatWillBeSent", QStringLiteral("Show what will be sent"),
                                     {396, 465, 184, 22}, "RB");

    m_btnCloseQuitFirstPage = button(form, "btnCloseQuitFirstPage", QStringLiteral("Close"), {96, 505, 80, 20}, "LB");
    m_btnSaveReport = button(form, "btnSaveReport", QStringLiteral("Save Report..."), {336, 505, 118, 20}, "RB");
    // Hidden until ConfigureControls shows it for the two crash styles.
    m_btnSaveReport->setVisible(false);
    m_btnSubmitReport = button(form, "btnSubmitReport", QStringLiteral("Send Report"), {466, 505, 114, 20}, "RB");
    m_btnAutoFill = Named(new QToolButton(form), "btnAutoFill");
    m_btnAutoFill->setText(QString(QChar(0x270E)));
    // A click leaves the focus in the field the user was in, and Tab passes the button by.
    m_btnAutoFill->setFocusPolicy(Qt::NoFocus);
    m_btnAutoFill->setToolTip(QString());
    // The two fields end at 542, 12 short of this button. They stretch with the right edge while
    // the button moves with it, so the gap stays.
    Place(m_btnAutoFill, 554, 109, 26, 22, "TR");
    // The row keeps gaps of 12: this button ends at 324, Save Report runs from 336 to 454 and Send
    // Report starts at 466.
    m_btnViewCrashLog = button(form, "btnViewCrashLog", QStringLiteral("View Crash Log"), {201, 505, 123, 20}, "RB");
    m_btnViewCrashLog->setVisible(false);

    // Focus moves in the form's order: the name before the e-mail address.
    QWidget::setTabOrder(m_txtName, m_txtEMail);
    // Each call starts from the control the previous one ended with, so the calls must keep their
    // order. Buttons hidden by the style can stay in the chain, since Qt skips them when the focus
    // moves.
    QWidget::setTabOrder(m_txtEMail, m_txtNameOfFeature);
    QWidget::setTabOrder(m_txtNameOfFeature, m_txtReproducing);
    QWidget::setTabOrder(m_txtReproducing, m_chkIncludeProfile);
    QWidget::setTabOrder(m_chkIncludeProfile, m_btnShowWhatWillBeSent);
    // The buttons of the last row as they stand, left to right.
    QWidget::setTabOrder(m_btnShowWhatWillBeSent, m_btnCloseQuitFirstPage);
    QWidget::setTabOrder(m_btnCloseQuitFirstPage, m_btnViewCrashLog);
    QWidget::setTabOrder(m_btnViewCrashLog, m_btnSaveReport);
    QWidget::setTabOrder(m_btnSaveReport, m_btnSubmitReport);

    // ---- Uploading page ----
    m_arwBusy = Named(new QProgressBar(pages[1]), "arwBusy");
    // An empty range makes the bar show activity without a share of work done.
    m_arwBusy->setRange(0, 0);
    m_arwBusy->setTextVisible(false);
    Place(m_arwBusy, 284, 210, 32, 32, "LT");
    m_lblUploadingReport = label(pages[1], "lblUploadingReport", QStringLiteral("Uploading report..."),
                                 {20, 254, 560, 34}, "LTR");
    m_lblUploadingReport->setFont(BoldFont(m_lblUploadingReport->font()));
    m_lblUploadingReport->setAlignment(Qt::AlignCenter);

    // ---- Received page ----
    m_cvsSmile = Named(new CanvasTVL(pages[2]), "cvsSmile");
    m_cvsSmile->setFocusPolicy(Qt::NoFocus);
    Place(m_cvsSmile, 236, 114, 128, 128, "LT");
    m_cvsSmile->SetBackdropTVL(PictureTVL(picReportReceived128px(), picReportReceived128px2x()));
    // Keeps its width of 560 and is centred by RepositionControls, unlike the uploading label,
    // which stretches with the panel.
    m_lblReportReceived = label(pages[2], "lblReportReceived", QStringLiteral("Report received. Thank you!"),
                                {20, 254, 560, 34}, "LT");
    m_lblReportReceived->setFont(BoldFont(m_lblReportReceived->font()));
    m_lblReportReceived->setAlignment(Qt::AlignCenter);
    m_btnViewReport = button(pages[2], "btnViewReport", QStringLiteral("View Report Online"), {228, 300, 144, 20}, "LT");
    // Enabled only by a reply whose link it may open.
    m_btnViewReport->setEnabled(false);
    m_btnCloseQuitLastPage = button(pages[2], "btnCloseQuitLastPage", QStringLiteral("Done"), {260, 332, 80, 20}, "LT");

    // ---- Crash-log page ----
    m_txtCrashLog = area(pages[3], "txtCrashLog", {20, 20, 560, 478});
    m_txtCrashLog->SetAllowStyledText(true);
    m_btnGoBack = button(pages[3], "btnGoBack", QStringLiteral("Go Back"), {500, 510, 80, 20}, "RB");
    m_btnCopyToClip = button(pages[3], "btnCopyToClip", QStringLiteral("Copy to Clipboard"), {20, 510, 137, 20}, "LB");
    // As they stand: Copy to Clipboard on the left, then Go Back.
    QWidget::setTabOrder(m_txtCrashLog, m_btnCopyToClip);
    QWidget::setTabOrder(m_btnCopyToClip, m_btnGoBack);

    // ---- Connection and watch timer ----
    m_sktReport = new HTTPSocketTVL(this);
    m_sktReport->setObjectName(QStringLiteral("sktReport"));
    // The reply of the report endpoint is judged as it is: a redirect is no success.
    m_sktReport->SetFollowRedirects(false);
    m_tmrThreadCheckFinished = new QTimer(this);
    m_tmrThreadCheckFinished->setObjectName(QStringLiteral("tmrThreadCheckFinished"));
    // The timer is not started here. Once started it fires every 25 milliseconds until it is
    // stopped, as it is not a single-shot one.
    m_tmrThreadCheckFinished->setInterval(25);

    connect(m_btnSubmitReport, &QPushButton::clicked, this, &ccBugReporter::btnSubmitReport_Pressed);
    connect(m_btnCloseQuitFirstPage, &QPushButton::clicked, this, &ccBugReporter::btnCloseQuitFirstPage_Pressed);
    connect(m_btnCloseQuitLastPage, &QPushButton::clicked, this, &ccBugReporter::btnCloseQuitLastPage_Pressed);
    connect(m_btnSaveReport, &QPushButton::clicked, this, &ccBugReporter::btnSaveReport_Pressed);
    connect(m_btnViewReport, &QPushButton::clicked, this, &ccBugReporter::btnViewReport_Pressed);
    connect(m_btnAutoFill, &QToolButton::clicked, this, &ccBugReporter::btnAutoFill_Pressed);
    connect(m_btnViewCrashLog, &QPushButton::clicked, this, &ccBugReporter::btnViewCrashLog_Pressed);
    connect(m_btnGoBack, &QPushButton::clicked, this, &ccBugReporter::btnGoBack_Pressed);
    connect(m_btnCopyToClip, &QPushButton::clicked, this, &ccBugReporter::btnCopyToClip_Pressed);
    connect(m_btnShowWhatWillBeSent, &QPushButton::clicked, this, &ccBugReporter::btnShowWhatWillBeSent_Pressed);
    connect(m_sktReport, &HTTPSocketTVL::ContentReceived, this, &ccBugReporter::sktReport_ContentReceived);
    connect(m_sktReport, &HTTPSocketTVL::Error, this, &ccBugReporter::sktReport_Error);
    connect(m_tmrThreadCheckFinished, &QTimer::timeout, this, &ccBugReporter::tmrThreadCheckFinished_Action);

    m_panMain->setCurrentIndex(0);
}

// Replaces the form's picture with a pair looked up by name, one for normal and one for double
// scale.
void ccBugReporter::SetIcon(const char* picture1x, const char* picture2x)
{
    m_cvsAppIcon->SetBackdropTVL(PictureTVL(InterfacePictures::Picture(QString::fromLatin1(picture1x)),
                                            InterfacePictures::Picture(QString::fromLatin1(picture2x))));
}

// The title goes to the window that holds the panel, so the panel must be inside it by then. A
// panel standing alone is its own window, and nothing is set.
void ccBugReporter::SetWindowTitleTVL(const QString& title)
{
    if (QWidget* host = window(); host && host != this)
        host->setWindowTitle(title);
}

// Adapts the finished form to ReporterStyle, which has to be set before the call. Each case
// changes only what differs from the form as built, and no case puts back texts or widths that
// another has set.
void ccBugReporter::ConfigureControls()
{
    switch (ReporterStyle) {
    // Contact support keeps the texts of the form as built and drops the buttons that close the
    // window from inside the panel.
    case 0:
        SetWindowTitleTVL(QStringLiteral("Contact Support"));
        SetIcon("picBugReporterContactUs64px", "picBugReporterContactUs64px2x");
        m_btnSaveReport->setVisible(false);
        m_btnCloseQuitFirstPage->setVisible(false);
        m_btnCloseQuitLastPage->setVisible(false);
        break;
    case 1:
        SetWindowTitleTVL(QStringLiteral("Submit Crash Logs"));
        SetIcon("picBugReporterSendLogs64px", "picBugReporterSendLogs64px2x");
        m_lblBigBoldInfo->setText(QStringLiteral("Zorvath II crashed last time it was used."));
        m_lblSubjectTitle->setText(QStringLiteral("Summary of issue:"));
        m_lblStepsTitle->setText(QStringLiteral("Steps to reproduce:"));
        m_btnCloseQuitFirstPage->setVisible(false);
        m_btnCloseQuitLastPage->setVisible(false);
        m_btnSaveReport->setVisible(true);
        // The report found at start-up goes with what is sent, so it can be read too.
        m_btnViewCrashLog->setVisible(true);
        // The area gets what ScrubbedCrashLog returns at this moment; it does not follow later
        // changes.
        m_txtCrashLog->SetText(ScrubbedCrashLog());
        break;
    // The crash window can't be closed from its frame, so here both closing buttons stay and are
    // renamed.
    case -1:
        SetWindowTitleTVL(GlobalLocalization::LocalizeTVL(QStringLiteral("^0 has crashed!"), {QStringLiteral("Zorvath II")}));
        SetIcon("picBugReporterCrashed64px", "picBugReporterCrashed64px2x");
        m_lblBigBoldInfo->setText(QStringLiteral("This program has become unstable and must be closed."));
        m_lblStepsTitle->setText(QStringLiteral("Steps to reproduce:"));
        m_lblSubjectTitle->setText(QStringLiteral("Summary of issue:"));
        m_btnCloseQuitFirstPage->setText(QStringLiteral("Quit Now"));
        m_btnCloseQuitLastPage->setText(QStringLiteral("Quit Now"));
        m_btnViewCrashLog->setVisible(true);
        m_txtCrashLog->SetText(ScrubbedCrashLog());
        // From 96 the wider button ends at 191, still 10 short of View Crash Log at 201. The width
        // has to go through the placement to survive the next resize.
        SetPlacedWidth(m_btnCloseQuitFirstPage, 95);
        SetPlacedWidth(m_btnCloseQuitLastPage, 95);
        m_btnSaveReport->setVisible(true);
        break;
    // A style without a case leaves the form as CreateControls built it.
    default:
        break;
    }
}
