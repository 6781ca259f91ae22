#pragma once

#include <QWidget>

// Base of the embeddable panels. When it opens (first shown, or EnsureOpened())
// it checks the height of each of its controls (the window's check) and then
// raises Opening; it passes resizes on as Resizing and Resized, and offers the
// undo reset over its controls.
class ContainerTVL : public QWidget
{
    Q_OBJECT
public:
    explicit ContainerTVL(QWidget* parent = nullptr);

    void EnsureOpened();
    bool HasOpened() const { return m_opened; }
    virtual void ResetUndo();

protected:
    virtual void Opening() {}
    virtual void Resizing() {}
    virtual void Resized() {}

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_opened = false;
};
