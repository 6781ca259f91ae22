/*
 * Asks for a rating and turns the player's answer into a stored preference or into nothing. The
 * constructor lays out the window with "^0" and "^1" still in its texts, and Opening fills them in
 * from the stored first-use date. The three buttons end in close(), and Escape takes the same path
 * as Not Now. Whether the prompt is due is not decided here: this code writes the two answers and
 * leaves reading them to others.
 */
#include "update/wndRate.h"

#include "core/CorePreferences.h"
#include "ui/EventTableTVL.h"
#include "ui/ExtensionGraphics.h"
#include "ui/ExtensionRectControl.h"
#include "update/PlacedControls.h"
#include "update/SoftwareUpdate.h"
#include "util/ExtensionDate.h"
#include "util/GlobalLocalization.h"

#include <QKeyEvent>
#include <QUrl>

#include <cmath>

wndRate::wndRate(QWidget* parent)
    : WindowTVL(parent)
{
    SetUpFrameTVL(FrameType::Document, QString(), true, false, false);

    auto* content = new QWidget(this);
    setCentralWidget(content);
    m_icon = new ApplicationIconCanvas(content);
    m_icon->setObjectName("cvsAppIcon");
    m_icon->setGeometry(20, 14, 64, 64);
    m_icon->setFocusPolicy(Qt::NoFocus);

    // "^0" stays in the text until Opening puts the title there; the same goes for "^0" and "^1"
    // in the small line below.
    m_bigInfo = PlacedLabel(content, "lblBigInfo",
                            QStringLiteral("If you enjoy using ^0, would you mind taking a moment to rate it? It won't "
                                           "take more than a minute. Thanks for your support!"),
                            QRect(96, 14, 384, 51), true);
    QFont bold = m_bigInfo->font();
    bold.setBold(true);
    m_bigInfo->setFont(bold);

    m_smallInfo = PlacedLabel(content, "lblSmallInfo", QStringLiteral("You have been using ^0 for ^1 days."),
                              QRect(96, 77, 372, 14), true);
    m_smallInfo->setFont(ExtensionGraphics::SmallFontTVL(m_smallInfo->font()));

    m_dontAskAgain = PlacedButton(content, "btnDontAskAgain", QStringLiteral("Don't Ask Again"), QRect(20, 165, 134, 20));
    m_notNow = PlacedButton(content, "btnNotNow", QStringLiteral("Not Now"), QRect(302, 165, 86, 20));
    m_rate = PlacedButton(content, "btnRate", QStringLiteral("Rate"), QRect(400, 165, 80, 20));
    ExtensionRectControl::MakeDefaultButtonTVL(this, m_rate);
    setTabOrder(m_dontAskAgain, m_notNow);
    setTabOrder(m_notNow, m_rate);

    connect(m_rate, &QPushButton::clicked, this, &wndRate::btnRate_Pressed);
    connect(m_notNow, &QPushButton::clicked, this, &wndRate::btnNotNow_Pressed);
    connect(m_dontAskAgain, &QPushButton::clicked, this, &wndRate::btnDontAskAgain_Pressed);

    setFixedSize(500, 205);
    SetResizeableTVL(false);
    PlaceOverOwnerTVL();
}

// Subtracts the two clock readings and cuts the result to whole days. From 10:00 at one hour ahead
// of GMT to 10:00 the next day at two hours ahead, 23 hours pass, yet the readings differ by 24
// and the count is 1. From the 1st at 22:00 to the 3rd at 21:00 is 47 hours, or 1.96 days, and
// also gives 1. A first use that lies later than now gives 0.
qint64 wndRate::DaysInUse(const QDateTime& firstUse, const QDateTime& now)
{
    // Both readings taken as if on one clock, so the count is by calendar and
    // clock, not by elapsed seconds.
    const QDateTime a = ExtensionDate::CopyWithNewGMTOffset(firstUse, 0);
    const QDateTime b = ExtensionDate::CopyWithNewGMTOffset(now, 0);
    const double days = double(b.toSecsSinceEpoch() - a.toSecsSinceEpoch()) / 60.0 / 60.0 / 24.0;
    return std::max<qint64>(0, qint64(std::trunc(days)));
}

QUrl wndRate::ReviewURL()
{
    return QUrl(CoreWhiteLabel::ServerRequestURL(QStringLiteral("/products/review.php"),
                                                 {{QStringLiteral("family_sku"), QStringLiteral("zorvathii")}}));
}

bool wndRate::IsEventImplemented(const QString& eventName) const
{
    // keyPressEvent only makes Not Now the cancel button, which Qt's main windows lack.
    return EventTableTVL::Handles(eventName, {"Opening"});
}

void wndRate::Opening()
{
    const QDateTime now = QDateTime::currentDateTime();
    // With no stored date, or with one that cannot be read, the first use is taken as now and the
    // text says 0 days.
    QDateTime firstUse = CorePreferences::GetPrefsDateValue(CorePreferences::kFirstUseDateKey, now);
    if (!firstUse.isValid())
        firstUse = now;
    const QString title = QStringLiteral("Zorvath II");
    m_bigInfo->setText(GlobalLocalization::LocalizeTVL(m_bigInfo->text(), {title}));
    m_smallInfo->setText(
        GlobalLocalization::LocalizeTVL(m_smallInfo->text(), {title, QString::number(DaysInUse(firstUse, now))}));
}

void wndRate::keyPressEvent(QKeyEvent* event)
{
    // Not Now is the cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through the button's own handler, so Escape and the button cannot drift apart.
        // Escape with a modifier key is passed on to the base class.
        btnNotNow_Pressed();
        return;
    }
    WindowTVL::keyPressEvent(event);
}

void wndRate::btnRate_Pressed()
{
    // Recorded only once the page has opened: a player whose browser could not
    // be started has not rated, and is asked again at a later start.
    CoreWhiteLabel::OpenURLTVL(ReviewURL(), [](bool opened) {
        if (opened)
            CorePreferences::SetPrefsBoolValue(CorePreferences::kHasRatedKey, true);
    });
    // Closes without waiting for the browser. The callback above captures nothing of the window,
    // so it can still run once the window is gone.
    close();
}

void wndRate::btnNotNow_Pressed()
{
    close();
}

void wndRate::btnDontAskAgain_Pressed()
{
    // Stored before the window closes, and under another key than a rating that was given, so the
    // two answers stay apart.
    CorePreferences::SetPrefsBoolValue(CorePreferences::kRateDontAskAgainKey, true);
    close();
}
