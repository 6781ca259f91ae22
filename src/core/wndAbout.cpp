#include "core/wndAbout.h"

#include "base/ProductFacts.h"
#include "ui/ApplicationIconCanvas.h"
#include "ui/EventTableTVL.h"
#include "ui/ExtensionGraphics.h"
#include "util/GlobalLocalization.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

QDate& todayOverride()
{
    // A default QDate is invalid, which Opening takes as no override; the reference returned lets
    // SetTodayForTests write to it.
    static QDate date;
    return date;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& placeholder, const QRect& geometry,
                  bool small, bool bold, bool wrap)
{
    auto* label = new QLabel(placeholder, parent);
    label->setObjectName(name);
    // Keeps Qt from guessing rich text, so characters such as < appear as written.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(wrap);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font = small ? ExtensionGraphics::SmallFontTVL(label->font()) : label->font();
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(geometry);
    return label;
}

} // namespace

wndAbout::wndAbout(QWidget* parent) : WindowTVL(parent)
{
    SetUpFrameTVL(FrameType::Document, QString(), true, false, false);
    IncludeInWindowMenu = false;

    auto* content = new QWidget(this);
    setCentralWidget(content);
    m_icon = new ApplicationIconCanvas(content);
    m_icon->setObjectName("cvsAppIcon");
    // Centred in the window's width of 284: (284 - 64) / 2 = 110. The positions are absolute, so a
    // change of the window size means working them out again.
    m_icon->setGeometry(110, 8, 64, 64);
    m_icon->setFocusPolicy(Qt::NoFocus);
    m_name = makeLabel(content, "lblAppName", "AppName", QRect(24, 84, 236, 18), false, true, false);
    m_version = makeLabel(content, "lblAppVersion", "Version ^0", QRect(20, 109, 240, 14), true, false, false);
    m_info = makeLabel(content, "lblAppInfo", "SMALL\rAPP\rDESCRIPTION", QRect(20, 131, 240, 42), true, false, true);
    m_copyright = makeLabel(content, "lblCopyright", "AppCopyright", QRect(20, 180, 240, 26), true, false, true);

    setFixedSize(284, 226);
    SetResizeableTVL(false);
}

QString wndAbout::kLocal_Version(const QString& language)
{
    // The text is the same for every language; Opening passes it to LocalizeTVL together with the
    // version as its single argument.
    Q_UNUSED(language);
    return QStringLiteral("Version ^0");
}

QString wndAbout::CopyrightForYear(const QString& copyright, int year)
{
    QString text = copyright;
    // The year is padded to four digits, so 2031 gives "2031" and 987 gives "0987". A notice
    // without the marker comes back unchanged.
    return text.replace(QStringLiteral("[THIS_YEAR]"), QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
}

void wndAbout::SetTodayForTests(const QDate& today)
{
    todayOverride() = today;
}

bool wndAbout::IsEventImplemented(const QString& eventName) const
{
    // KeyDown is keyPressEvent.
    return EventTableTVL::Handles(eventName, {"Opening", "KeyDown"});
}

void wndAbout::Opening()
{
    // Read at each opening, so a window left open past New Year keeps the old year until Opening
    // runs again.
    const QDate today = todayOverride().isValid() ? todayOverride() : QDate::currentDate();
    IncludeInWindowMenu = false;
    m_version->setText(GlobalLocalization::LocalizeTVL(kLocal_Version(), {ProductFacts::Version()}));
    m_name->setText(QStringLiteral("Zorvath II"));
    m_copyright->setText(CopyrightForYear(ProductFacts::Copyright(), today.year()));
    m_info->setText(QStringLiteral("Save the human race from an alien invasion!"));
}

void wndAbout::keyPressEvent(QKeyEvent* event)
{
    // Escape is used up here; other keys go on to the base class, which would otherwise not see
    // them.
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    WindowTVL::keyPressEvent(event);
}
