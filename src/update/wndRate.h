#pragma once

#include "ui/ApplicationIconCanvas.h"
#include "ui/WindowTVL.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The rating prompt: asks the player to rate the game and says for how many
// days it has been in use. Rate opens the review page and, once it has
// opened, sets "HasRated";
// Don't Ask Again sets "AppStoreRateDontAskAgain"; Not Now, the close box and
// File > Close write nothing.
class wndRate : public WindowTVL {
    Q_OBJECT
public:
    explicit wndRate(QWidget* parent = nullptr);

    ApplicationIconCanvas* cvsAppIcon() const { return m_icon; }
    QLabel* lblBigInfo() const { return m_bigInfo; }
    QLabel* lblSmallInfo() const { return m_smallInfo; }
    QPushButton* btnRate() const { return m_rate; }
    QPushButton* btnNotNow() const { return m_notNow; }
    QPushButton* btnDontAskAgain() const { return m_dontAskAgain; }

    // Whole days from the first use to now, by the wall clock (a change of
    // time zone or summer time between them does not shift the count); never
    // negative, also when the clock was set back.
    static qint64 DaysInUse(const QDateTime& firstUse, const QDateTime& now);

    // The review page on the maker's server.
    static QUrl ReviewURL();

    // Whether the class handles the named event (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;

protected:
    void Opening() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btnRate_Pressed();
    void btnNotNow_Pressed();
    void btnDontAskAgain_Pressed();

    QPointer<ApplicationIconCanvas> m_icon;
    QPointer<QLabel> m_bigInfo;
    QPointer<QLabel> m_smallInfo;
    QPointer<QPushButton> m_rate;
    QPointer<QPushButton> m_notNow;
    QPointer<QPushButton> m_dontAskAgain;
};
