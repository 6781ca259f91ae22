#pragma once

#include "ui/CheckboxTVL.h"
#include "ui/ContainerTVL.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QString>

// The Updates pane of the preferences window: what the last update check found
// and when, the Check Now button, a progress bar while a check runs, and the
// box of the preference "CheckUpdatesAtStartup". It registers itself with the
// update status fan-out (CoreWhiteLabel::xUpdateGUIs) and learns about a check
// only from the reports it receives and the preferences the check writes.
class ccSoftwareUpdate : public ContainerTVL {
    Q_OBJECT
public:
    static constexpr int kWidth = 481;
    static constexpr int kLayoutHeight = 218;
    static constexpr int kOpenHeight = 215;

    explicit ccSoftwareUpdate(QWidget* parent = nullptr);
    ~ccSoftwareUpdate() override;

    // True while LoadSettings fills the controls: the box then writes nothing.
    bool assigning_values = false;

    QLabel* lblDescription() const { return m_description; }
    CheckboxTVL* chkSUCheckAtStartup() const { return m_checkAtStartup; }
    QPushButton* btnUpdateCheck() const { return m_checkNow; }
    QFrame* Separator1() const { return m_separator; }
    // The group has one member, number 1.
    QLabel* lblBigInfo(int index = 1) const { return index == 1 ? m_bigInfo : nullptr; }
    QLabel* lblSoftwareUpdateBigStatus() const { return m_bigStatus; }
    QProgressBar* progUpdates() const { return m_progress; }
    QLabel* lblSoftwareUpdateSmallStatus() const { return m_smallStatus; }

    // Puts the stored outcome, last check time and check-at-launch setting
    // into the controls without writing any preference.
    void LoadSettings();
    // One report of an update check: busy shows the bar and the status text;
    // not busy shows the stored outcome and time again.
    void UpdateFromStatus(qint64 value, qint64 maximum, bool busy, const QString& status);

    static const QString kGUI_CheckUpdatesLaunch;
    static const QString kGUI_CheckNow;
    static const QString kGUI_LastCheck;
    static const QString kGUI_NotChecked;
    static const QString kLocalDyn_LastCheckedDate;
    static const QString kLocal_Never;

protected:
    void Opening() override;
    void Resizing() override;
    void Resized() override;

private:
    void chkSUCheckAtStartup_ValueChanged();
    void btnUpdateCheck_Pressed();
    void CentreCheckNow();
    // The big status shows `text`, or as much of it as its line holds.
    void SetBigStatus(const QString& text);
    void ShowBigStatus();

    QPointer<QLabel> m_description;
    QPointer<CheckboxTVL> m_checkAtStartup;
    QPointer<QPushButton> m_checkNow;
    QPointer<QFrame> m_separator;
    QPointer<QLabel> m_bigInfo;
    QPointer<QLabel> m_bigStatus;
    QString m_bigStatusText;
    QPointer<QProgressBar> m_progress;
    QPointer<QLabel> m_smallStatus;
};
