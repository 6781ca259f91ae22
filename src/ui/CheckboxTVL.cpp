/*
 * Brings clicks and setter calls together in one ValueChanged signal. A click arrives through Qt's
 * stateChanged; the setters go through PausedChange, which mutes that route and emits the signal
 * itself.
 */
#include "ui/CheckboxTVL.h"

CheckboxTVL::CheckboxTVL(QWidget* parent)
    : CheckboxTVL(QString(), parent)
{
}

CheckboxTVL::CheckboxTVL(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
    connect(this, &QCheckBox::stateChanged, this, &CheckboxTVL::Event_ValueChanged);
}

bool CheckboxTVL::Value() const
{
    return State() == 1;
}

void CheckboxTVL::SetValue(bool value)
{
    PausedChange(value ? Qt::Checked : Qt::Unchecked);
}

int CheckboxTVL::State() const
{
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckboxTVL::SetState(int state)
{
    PausedChange(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckboxTVL::SetIndeterminate()
{
    PausedChange(Qt::PartiallyChecked);
}

void CheckboxTVL::PausedChange(Qt::CheckState state)
{
    // Restoring the remembered value (not False) keeps a nested setter paused until
    // the outermost one ends.
    const bool wasPaused = m_actionPaused;
    // Must be set before setCheckState, which emits stateChanged at once when the state differs;
    // the change would otherwise be reported twice.
    m_actionPaused = true;
    setCheckState(state);
    // Still paused here, so a handler can tell by ActionPaused() that a setter made the change.
    emit ValueChanged();
    m_actionPaused = wasPaused;
}

void CheckboxTVL::Event_ValueChanged()
{
    if (!m_actionPaused)
        emit ValueChanged();
}

void CheckboxTVL::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
