#pragma once

#include <QCheckBox>
#include <QVariant>

// A check box whose change event fires exactly once per change, whether the user
// clicks it or code sets it (also when the value set equals the old one).
// States: 0 unchecked, 1 checked, 2 indeterminate.
class CheckboxTVL : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckboxTVL(QWidget* parent = nullptr);
    explicit CheckboxTVL(const QString& text, QWidget* parent = nullptr);

    // True exactly when checked.
    virtual bool Value() const;
    virtual void SetValue(bool value);
    virtual int State() const;
    virtual void SetState(int state);
    virtual void SetIndeterminate();

    bool ActionPaused() const { return m_actionPaused; }
    QVariant Tag;

signals:
    void ValueChanged();

protected:
    // A click goes unchecked <-> checked; indeterminate becomes checked.
    void nextCheckState() override;

private:
    void Event_ValueChanged();
    void PausedChange(Qt::CheckState state);

    bool m_actionPaused = false;
};
