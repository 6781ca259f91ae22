/*
 * Lays out a notice window with three buttons and turns the way it is closed into preference
 * records. Each button ends in close(), and Closing() then decides from m_remindLater whether
 * ThisUUID joins the acknowledged list. ThisUUID must therefore be set before the window closes,
 * or its default 0 is recorded.
 */
#include "update/wndWebNotice.h"

#include "core/CorePreferences.h"
#include "ui/EventTableTVL.h"
#include "update/LockedArea.h"
#include "update/PlacedControls.h"
#include "ui/SystemColorsTVL.h"
#include "util/UniversalExtension.h"

const QString wndWebNotice::kAcknowledgedKey = QStringLiteral("WebNoticesAcknowledged");
const QString wndWebNotice::kIgnoredKey = QStringLiteral("WebNoticesIgnored");

wndWebNotice::wndWebNotice(QWidget* parent)
    : WindowTVL(parent)
{
    SetUpFrameTVL(FrameType::Document, QString(), true, true, true);
    SetSizesTVL(QSize(640, 550), QSize(700, 550));

    // The rectangles below are laid out for this 700 by 550 area: Done ends at 600 + 80 = 680,
    // leaving a margin of 20 on the right.
    auto* area = new LockedArea(this, QSize(700, 550));
    setCentralWidget(area);
    using E = LockedArea::Edge;

    m_done = PlacedButton(area, "btnDone", QStringLiteral("Done"), QRect(600, 510, 80, 20));
    area->Lock(m_done, E::Right | E::Bottom);
    m_remindLaterButton = PlacedButton(area, "btnRemindMeLater", QStringLiteral("Remind Later"), QRect(473, 510, 115, 20));
    area->Lock(m_remindLaterButton, E::Right | E::Bottom);
    m_ignore = PlacedButton(area, "btnIgnore", QStringLiteral("Ignore"), QRect(20, 510, 80, 20));
    area->Lock(m_ignore, E::Left | E::Bottom);

    m_headline = new QLabel(QStringLiteral("Important notice from Tavrel Software!"), area);
    m_headline->setObjectName("lblBigInfo");
    m_headline->setTextFormat(Qt::PlainText);
    m_headline->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_headline->setWordWrap(true);
    m_headline->setGeometry(20, 14, 660, 17);
    QFont bold = m_headline->font();
    bold.setBold(true);
    m_headline->setFont(bold);
    // Pure red is too faint on both a white and a dark grey window.
    SystemColorsTVL::ReadableTextColourTVL(m_headline, QColor(0xFF, 0x00, 0x00));
    area->Lock(m_headline, E::Left | E::Top | E::Right);

    m_frame = new QFrame(area);
    m_frame->setObjectName("Rectangle1");
    m_frame->setGeometry(20, 42, 660, 448);
    // The selector matches the object name set above; if the two differ, border and background are
    // lost.
    m_frame->setStyleSheet(QStringLiteral("QFrame#Rectangle1 { border: 1px solid #000000; background: #FFFFFF; }"));
    area->Lock(m_frame, E::All);

    // A sibling created after the frame, so it stacks above it; created earlier, it would lie
    // under the frame's white background.
    m_html = new HTMLViewerTVL(area);
    m_html->setObjectName("htmlMessage");
    m_html->setFrameShape(QFrame::NoFrame);
    m_html->setGeometry(21, 43, 658, 446);
    area->Lock(m_html, E::All);

    connect(m_done, &QPushButton::clicked, this, &wndWebNotice::btnDone_Pressed);
    connect(m_remindLaterButton, &QPushButton::clicked, this, &wndWebNotice::btnRemindMeLater_Pressed);
    connect(m_ignore, &QPushButton::clicked, this, &wndWebNotice::btnIgnore_Pressed);
    PlaceOverOwnerTVL();
}

bool wndWebNotice::IsEventImplemented(const QString& eventName) const
{
    return EventTableTVL::Handles(eventName, {"Opening", "Closing"});
}

void wndWebNotice::Opening()
{
    // The viewer covers the inside of the frame, leaving its border visible.
    m_html->setGeometry(m_frame->geometry().adjusted(1, 1, -1, -1));
}

void wndWebNotice::RecordNotice(const QString& key, qint64 id)
{
    // Rewrites the whole list: "3,7" with id 9 becomes "3,7,9", while id 7 returns without
    // touching the preference.
    QList<qint64> ids = UniversalExtension::SplitIntegerArrayTVL(CorePreferences::GetPrefsStrValue(key),
                                                                 QStringLiteral(","));
    if (ids.contains(id))
        return;
    ids.append(id);
    CorePreferences::SetPrefsValue(key, UniversalExtension::JoinIntegerArrayTVL(ids, QStringLiteral(",")));
}

void wndWebNotice::btnDone_Pressed()
{
    close();
}

void wndWebNotice::btnRemindMeLater_Pressed()
{
    // Not recorded: the notice shows again at a later check.
    m_remindLater = true;
    // The flag is set before close() because Closing() reads it. If the window stays open the flag
    // is cleared, so that a later Done still records the notice.
    if (!close())
        m_remindLater = false;
}

void wndWebNotice::btnIgnore_Pressed()
{
    // Written before closing, so the entry stays even if the window does not close. Closing() adds
    // the id to the acknowledged list as well.
    RecordNotice(kIgnoredKey, ThisUUID);
    close();
}

void wndWebNotice::Closing()
{
    // Done does no recording of its own and relies on this.
    if (!m_remindLater)
        RecordNotice(kAcknowledgedKey, ThisUUID);
}
