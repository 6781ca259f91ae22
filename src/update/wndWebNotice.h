#pragma once

#include "ui/HTMLViewerTVL.h"
#include "ui/WindowTVL.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

// Shows one announcement of the maker under a red headline. Closing it records
// the notice in "WebNoticesAcknowledged" so it is not shown again; Ignore also
// records it in "WebNoticesIgnored". Remind Later closes it without recording,
// so the notice comes back at a later check.
class wndWebNotice : public WindowTVL {
    Q_OBJECT
public:
    explicit wndWebNotice(QWidget* parent = nullptr);

    // The id of the notice shown.
    qint64 ThisUUID = 0;

    QPushButton* btnDone() const { return m_done; }
    QPushButton* btnRemindMeLater() const { return m_remindLaterButton; }
    QPushButton* btnIgnore() const { return m_ignore; }
    QLabel* lblBigInfo() const { return m_headline; }
    QFrame* Rectangle1() const { return m_frame; }
    HTMLViewerTVL* htmlMessage() const { return m_html; }

    static const QString kAcknowledgedKey;
    static const QString kIgnoredKey;
    // Adds the id to the comma list under the key unless it holds it already.
    static void RecordNotice(const QString& key, qint64 id);

    // Whether the class handles the named event (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;

protected:
    void Opening() override;
    void Closing() override;

private:
    void btnDone_Pressed();
    void btnRemindMeLater_Pressed();
    void btnIgnore_Pressed();

    bool m_remindLater = false;
    QPointer<QPushButton> m_done;
    QPointer<QPushButton> m_remindLaterButton;
    QPointer<QPushButton> m_ignore;
    QPointer<QLabel> m_headline;
    QPointer<QFrame> m_frame;
    QPointer<HTMLViewerTVL> m_html;
};
