/*
 * Makes fonts from the framework's font names and style flags, and reduces Qt key events to the
 * short strings that key handlers compare. Nothing here keeps state between calls.
 */
#include "controls/DrawnControlLook.h"

#include "util/GlobalMethods.h"

#include <QApplication>
#include <QKeyEvent>

namespace DrawnControlLook {

QFont FontNamed(const QString& name, qint64 size)
{
    QFont font = QApplication::font();
    if (!name.isEmpty() && name.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0
        && name.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) != 0)
        font.setFamily(name);
    // A result of zero or less leaves the application font's own size, as QFont accepts only
    // positive point sizes.
    const int points = GlobalMethods::Win32FixFontSize(name, int(size));
    if (points > 0)
        font.setPointSize(points);
    return font;
}

void AddTextStyles(QFont& font, bool bold, bool italic, bool underline)
{
    if (bold)
        font.setBold(true);
    if (italic)
        font.setItalic(true);
    if (underline)
        font.setUnderline(true);
}

QString KeyTextTVL(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    // Qt reports Shift-Tab as Backtab. Both give 9, so a handler has to ask for the Shift state
    // separately.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(9));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Delete:
        return QString(QChar(127));
    default:
        // A modifier key pressed alone has empty text, so check the length before reading a first
        // character.
        return event->text();
    }
}

} // namespace DrawnControlLook
