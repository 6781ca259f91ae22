#pragma once

#include "core/CoreBasicUI.h"

#include <QFont>
#include <QString>
#include <QWidget>

class QKeyEvent;

// What the drawn controls ask afresh at every paint.
namespace DrawnControlLook {

// The enabled look: the control's window is the active window, the control is
// enabled and so is every control around it.
inline bool EnabledLook(const QWidget* control)
{
    return control->isActiveWindow() && control->isEnabled() && CoreBasicUI::ParentsEnabledTVL(control);
}

// The font the framework's font names stand for: "System", "SmallSystem" and an
// empty name are the application's font; size 0 keeps the default size.
QFont FontNamed(const QString& name, qint64 size);

// Turns on the caption styles that are set (one that is off leaves the font as
// it is).
void AddTextStyles(QFont& font, bool bold, bool italic, bool underline);

// A key as the controls' key handlers read it: the special keys as their one
// character codes (Enter 3, Backspace 8, Tab 9, Return 13, Escape 27, the arrows
// 28 to 31 for left, right, up and down, Delete 127), any other key as its text.
QString KeyTextTVL(const QKeyEvent* event);

} // namespace DrawnControlLook
