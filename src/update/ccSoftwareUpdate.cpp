#include "update/ccSoftwareUpdate.h"

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "ui/CheckboxTVL.h"
#include "ui/ExtensionGraphics.h"
#include "ui/SystemColorsTVL.h"
#include "update/PlacedControls.h"
#include "update/SoftwareUpdate.h"
#include "util/ExtensionDate.h"
#include "util/GlobalLocalization.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

const QString ccSoftwareUpdate::kGUI_CheckUpdatesLaunch = QStringLiteral("Check for updates on launch");
const QString ccSoftwareUpdate::kGUI_CheckNow = QStringLiteral("Check Now");
const QString ccSoftwareUpdate::kGUI_LastCheck = QStringLiteral("Last check:");
const QString ccSoftwareUpdate::kGUI_NotChecked = QStringLiteral("Not checked.");
const QString ccSoftwareUpdate::kLocalDyn_LastCheckedDate = QStringLiteral("Last Checked: ^0");
const QString ccSoftwareUpdate::kLocal_Never = QStringLiteral("Never");

namespace {

// Controls locked to the right edge keep this distance from it.
constexpr int kRightMargin = 20;

void stretchToRight(QWidget* control, int paneWidth)
{
    if (control)
        control->resize(paneWidth - control->x() - kRightMargin, control->height());
}

} // namespace

ccSoftwareUpdate::ccSoftwareUpdate(QWidget* parent)
    : ContainerTVL(parent)
{
    resize(kWidth, kLayoutHeight);

    m_description = PlacedLabel(this, "lblDescription",
                                QStringLiteral("Software Update checks for new and updated versions of ^0 by "
                                               "requesting information from our website."),
                                QRect(20, 14, 441, 34));
    m_description->setWordWrap(true);

    m_checkAtStartup = new CheckboxTVL(kGUI_CheckUpdatesLaunch, this);
    m_checkAtStartup->setObjectName("chkSUCheckAtStartup");
    m_checkAtStartup->setGeometry(20, 68, 441, 20);
    connect(m_checkAtStartup, &CheckboxTVL::ValueChanged, this, &ccSoftwareUpdate::chkSUCheckAtStartup_ValueChanged);

    m_checkNow = new QPushButton(kGUI_CheckNow, this);
    m_checkNow->setObjectName("btnUpdateCheck");
    m_checkNow->setGeometry(185, 104, 110, 20);
    m_checkNow->setAutoDefault(false);
    connect(m_checkNow, &QPushButton::clicked, this, &ccSoftwareUpdate::btnUpdateCheck_Pressed);

    m_separator = new QFrame(this);
    m_separator->setObjectName("Separator1");
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    m_separator->setGeometry(20, 140, 441, 4);

    m_bigInfo = PlacedLabel(this, "lblBigInfo", kGUI_LastCheck, QRect(20, 156, 74, 17));
    m_bigStatus = PlacedLabel(this, "lblSoftwareUpdateBigStatus", kGUI_NotChecked, QRect(102, 156, 359, 17));
    m_bigStatusText = kGUI_NotChecked;

    m_progress = new QProgressBar(this);
    m_progress->setObjectName("progUpdates");
    m_progress->setGeometry(103, 178, 358, 20);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->hide();

    m_smallStatus = PlacedLabel(this, "lblSoftwareUpdateSmallStatus", kLocalDyn_LastCheckedDate,
                                QRect(102, 178, 359, 14));
    m_smallStatus->setFont(ExtensionGraphics::SmallFontTVL(m_smallStatus->font()));
    // The grey of the layout is for a light window: on a dark one it is too
    // faint to read, so the same distance from the background is used there.
    QPalette grey = m_smallStatus->palette();
    grey.setColor(QPalette::WindowText, SystemColorsTVL::IsDarkModeTVL(grey) ? QColor(0x9A, 0x9A, 0x9A)
                                                                            : QColor(0x6B, 0x6B, 0x6B));
    m_smallStatus->setPalette(grey);

    setTabOrder(m_checkAtStartup, m_checkNow);

    CoreWhiteLabel::xUpdateGUIs.append(this);
}

ccSoftwareUpdate::~ccSoftwareUpdate()
{
    for (qsizetype i = CoreWhiteLabel::xUpdateGUIs.size() - 1; i >= 0; --i) {
        if (CoreWhiteLabel::xUpdateGUIs.at(i) == this)
            CoreWhiteLabel::xUpdateGUIs.removeAt(i);
    }
}

void ccSoftwareUpdate::Opening()
{
    resize(width(), kOpenHeight);
    LoadSettings();
}

void ccSoftwareUpdate::LoadSettings()
{
    const bool wasAssigning = assigning_values;
    assigning_values = true;

    m_description->setText(GlobalLocalization::LocalizeTVL(m_description->text(), {QStringLiteral("Zorvath II")}));
    SetBigStatus(CorePreferences::GetPrefsStrValue(CorePreferences::kSoftwareUpdateLastMsgKey));
    const QDateTime lastCheck = CorePreferences::GetPrefsDateValue(CorePreferences::kSoftwareUpdateLastCheckKey);
    const QString when = lastCheck.isValid() ? ExtensionDate::NiceDateTVL(lastCheck, true, true) : kLocal_Never;
    m_smallStatus->setText(GlobalLocalization::LocalizeTVL(kLocalDyn_LastCheckedDate, {when}));
    m_checkAtStartup->SetValue(CorePreferences::GetPrefsBoolValue(CorePreferences::kCheckUpdatesAtStartupKey));

    assigning_values = wasAssigning;
}

void ccSoftwareUpdate::UpdateFromStatus(qint64 value, qint64 maximum, bool busy, const QString& status)
{
    if (busy) {
        m_smallStatus->hide();
        m_progress->show();
        m_checkNow->setEnabled(false);
        SetBigStatus(status);
        // A maximum of 0 (size not reported) makes the bar indeterminate. The
        // range goes first: the bar ignores a value outside its current range.
        const int top = int(qBound(qint64(0), maximum, qint64(100)));
        m_progress->setRange(0, top);
        m_progress->setValue(int(qBound(qint64(0), value, qint64(top))));
        return;
    }
    m_smallStatus->show();
    m_progress->hide();
    m_checkNow->setEnabled(true);
    SetBigStatus(CorePreferences::GetPrefsStrValue(CorePreferences::kSoftwareUpdateLastMsgKey));
    QDateTime lastCheck =
        CorePreferences::GetPrefsDateValue(CorePreferences::kSoftwareUpdateLastCheckKey, QDateTime::currentDateTime());
    // Stored text that is no date reads as nothing rather than the default.
    if (!lastCheck.isValid())
        lastCheck = QDateTime::currentDateTime();
    m_smallStatus->setText(ExtensionDate::NiceDateTVL(lastCheck, true, true));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
}

void ccSoftwareUpdate::chkSUCheckAtStartup_ValueChanged()
{
    if (assigning_values)
        return;
    CorePreferences::SetPrefsBoolValue(CorePreferences::kCheckUpdatesAtStartupKey, m_checkAtStartup->Value());
}

void ccSoftwareUpdate::btnUpdateCheck_Pressed()
{
    CoreBasicUI::ShowCheckForUpdates(QString(), false);
}

void ccSoftwareUpdate::Resizing()
{
    CentreCheckNow();
}

void ccSoftwareUpdate::Resized()
{
    for (QWidget* control : {static_cast<QWidget*>(m_description), static_cast<QWidget*>(m_separator),
                             static_cast<QWidget*>(m_bigStatus), static_cast<QWidget*>(m_progress),
                             static_cast<QWidget*>(m_smallStatus)})
        stretchToRight(control, width());
    ShowBigStatus();
    CentreCheckNow();
}

void ccSoftwareUpdate::SetBigStatus(const QString& text)
{
    m_bigStatusText = text;
    ShowBigStatus();
}

// The big status has one line, and the preferences window cannot be made
// wider: an outcome longer than the line (a failed check's error) is cut with
// "…" where it no longer fits, and its whole text is the label's tool tip.
// Cut at the label's edge instead, the rest could not be read at all.
void ccSoftwareUpdate::ShowBigStatus()
{
    if (!m_bigStatus)
        return;
    const int room = m_bigStatus->contentsRect().width() - 2 * m_bigStatus->margin();
    const QString shown = m_bigStatus->fontMetrics().elidedText(m_bigStatusText, Qt::ElideRight, room);
    m_bigStatus->setText(shown);
    m_bigStatus->setToolTip(shown == m_bigStatusText ? QString() : m_bigStatusText);
}

void ccSoftwareUpdate::CentreCheckNow()
{
    if (!m_checkNow)
        return;
    // Truncated toward zero, as the layout's 185 for a 481-wide pane.
    const int left = int((double(width()) - double(m_checkNow->width())) / 2.0);
    m_checkNow->move(left, m_checkNow->y());
}
