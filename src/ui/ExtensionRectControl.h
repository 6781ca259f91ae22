#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;
class QWidget;

// Measuring, naming and walking the controls of a window or panel.
namespace ExtensionRectControl {

// True when the control's class, or one of its base classes, has this name
// (ignoring case).
bool ControlClassMatchesTVL(const QWidget* control, const QString& className);

// The height the label's text needs in the label's font: one line when it fits the
// label's width, else the text wrapped at that width; fractions dropped.
int GetBestHeightTVL(const QLabel* label);

// The names of the control and of the named widgets around it, outermost first,
// joined by ".", with the class name of its window in front. Empty for no control.
QString PathToControlTVL(const QWidget* control);

// The controls of a window or panel in creation order: its child widgets and those
// inside plain grouping widgets (frames, group boxes, stacks, splitters, scroll
// areas), but not the insides of compound controls or of embedded panels
// (ContainerTVL), which walk their own controls, and no other windows.
QList<QWidget*> ControlListTVL(const QWidget* root);

} // namespace ExtensionRectControl

namespace ExtensionRectControl {

// The undo reset over a list of controls: ResetHistory on each undo text control,
// followed by ForceCheckTextChanged where the control has it.
void ResetUndoHistoriesTVL(const QList<QWidget*>& controls);

} // namespace ExtensionRectControl

namespace ExtensionRectControl {

// Makes the button the default one of the owner's window: it is marked default, and
// Return and Enter press it wherever the focus is in that window. Outside a dialog
// Qt gives a default button no key of its own.
void MakeDefaultButtonTVL(QWidget* owner, QPushButton* button);

} // namespace ExtensionRectControl

namespace ExtensionRectControl {

// Return and Enter press the button while it has the focus, as Space does. Qt
// gives Return only to a dialog's default buttons; a window with none lets
// the key fall through and nothing happens. Held down, the key presses once.
void ReturnPressesButtonTVL(QAbstractButton* button);

} // namespace ExtensionRectControl
