/*
 * Measures, names and lists widgets by following Qt's meta-objects and parent links, and ties
 * Return and Enter to buttons. ControlListTVL gathers a flat list that ResetUndoHistoriesTVL can
 * then work through. The keys are tied in two ways: shortcuts that work across a whole window, and
 * an event filter that sees only the keys reaching one button.
 */
#include "ui/ExtensionRectControl.h"

#include "ui/ControlInterfacesTVL.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QWidget>

#include <cmath>

namespace ExtensionRectControl {

bool ControlClassMatchesTVL(const QWidget* control, const QString& className)
{
    if (!control)
        return false;
    // The names compared are those moc records, namespace included; a class without Q_OBJECT shows
    // up under its nearest base class that has it.
    for (const QMetaObject* meta = control->metaObject(); meta; meta = meta->superClass()) {
        if (className.compare(QLatin1String(meta->className()), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int GetBestHeightTVL(const QLabel* label)
{
    if (!label)
        return 0;
    const QFontMetricsF metrics(label->font());
    const QString text = label->text();
    if (text.isEmpty())
        return int(std::trunc(metrics.height()));
    // The huge box leaves no reason to wrap, so this measures the text with only its own line
    // breaks. The wrapped measurement is needed only when that is wider than the label.
    const QRectF oneLine = metrics.boundingRect(QRectF(0, 0, 999999, 999999), Qt::TextExpandTabs, text);
    if (label->width() >= oneLine.width())
        return int(std::trunc(oneLine.height()));
    const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, label->width(), 999999),
                                                Qt::TextWordWrap | Qt::TextExpandTabs, text);
    return int(std::trunc(wrapped.height()));
}

QString PathToControlTVL(const QWidget* control)
{
    if (!control)
        return {};
    QStringList names;
    const QWidget* current = control;
    while (current && !current->isWindow()) {
        if (!current->objectName().isEmpty())
            names.prepend(current->objectName());
        current = current->parentWidget();
    }
    // The window goes in by class name, not object name, giving for instance
    // "QDialog.panel.okButton"; widgets without a name are left out.
    if (current)
        names.prepend(QLatin1String(current->metaObject()->className()));
    return names.join(QLatin1Char('.'));
}

namespace {

// Plain grouping widgets whose children count as controls of the same window.
bool IsGroupingWidget(const QWidget* widget)
{
    static const QSet<QString> grouping = {
        QStringLiteral("QWidget"),        QStringLiteral("QFrame"),     QStringLiteral("QGroupBox"),
        QStringLiteral("QStackedWidget"), QStringLiteral("QSplitter"),  QStringLiteral("QScrollArea"),
        QStringLiteral("QTabWidget"),     QStringLiteral("QDockWidget"), QStringLiteral("QToolBox"),
    };
    // The exact class name is compared, so a subclass of QFrame with its own meta-object is not
    // entered and counts as one control.
    return grouping.contains(QLatin1String(widget->metaObject()->className()));
}

bool IsInternal(const QWidget* widget)
{
    return widget->objectName().startsWith(QLatin1String("qt_"));
}

void Collect(const QWidget* parent, QList<QWidget*>& controls)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        // Qt's own helper widgets stay out of the list but are still entered below. The viewport
        // of a scroll area is a plain QWidget with a "qt_" name, and the controls inside it would
        // be lost if it were skipped altogether.
        if (!IsInternal(widget))
            controls.append(widget);
        if (IsGroupingWidget(widget))
            Collect(widget, controls);
    }
}

} // namespace

QList<QWidget*> ControlListTVL(const QWidget* root)
{
    QList<QWidget*> controls;
    if (root)
        Collect(root, controls);
    return controls;
}

void ResetUndoHistoriesTVL(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        auto* undo = dynamic_cast<UndoHistoryTVL*>(control);
        if (!undo)
            continue;
        undo->ResetHistory();
        if (auto* force = dynamic_cast<ForceCheckTextChangedTVL*>(control))
            force->ForceCheckTextChanged();
    }
}

void MakeDefaultButtonTVL(QWidget* owner, QPushButton* button)
{
    button->setDefault(true);
    // Return and the keypad's Enter are different keys to Qt, so each needs a shortcut. Call this
    // once per window: with two active shortcuts on the same key Qt emits activatedAmbiguously,
    // and the button is not pressed.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, owner);
        shortcut->setContext(Qt::WindowShortcut);
        // Once a press: Return held on Download would press the same button
        // again under its next caption (Stop, Quit & Install).
        shortcut->setAutoRepeat(false);
        QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
}

} // namespace ExtensionRectControl

namespace ExtensionRectControl {

namespace {

class ReturnPresses : public QObject {
public:
    explicit ReturnPresses(QAbstractButton* button)
        : QObject(button)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad's Enter carries KeypadModifier, which is masked out; with Ctrl, Shift or Alt
        // held the key passes on to the button untouched.
        if (!isReturn || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Repeats of a held key are swallowed without a click, so they do not travel on to the
        // parent widget either.
        if (!key->isAutoRepeat())
            static_cast<QAbstractButton*>(watched)->click();
        return true;
    }
};

} // namespace

void ReturnPressesButtonTVL(QAbstractButton* button)
{
    // The button is the filter's parent as well as its target, so the filter is deleted along with
    // it.
    if (button)
        button->installEventFilter(new ReturnPresses(button));
}

} // namespace ExtensionRectControl
