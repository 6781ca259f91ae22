/*
 * Runs a panel's opening step once, ahead of its first show, and hands resizes to the hooks.
 */
#include "ui/ContainerTVL.h"

#include "ui/ExtensionRectControl.h"
#include "ui/WindowTVL.h"

ContainerTVL::ContainerTVL(QWidget* parent)
    : QWidget(parent)
{
}

void ContainerTVL::EnsureOpened()
{
    if (m_opened)
        return;
    // Set before the work below, so that a nested call from Opening returns at once instead of
    // opening the panel again.
    m_opened = true;
    const QList<QWidget*> controls = ExtensionRectControl::ControlListTVL(this);
    for (QWidget* control : controls) {
        WindowTVL::AdjustControlHeightForWin32TVL(control);
        WindowTVL::DebugCheckControlHeightsMacTVL(control);
    }
    Opening();
}

void ContainerTVL::ResetUndo()
{
    ExtensionRectControl::ResetUndoHistoriesTVL(ExtensionRectControl::ControlListTVL(this));
}

void ContainerTVL::showEvent(QShowEvent* event)
{
    EnsureOpened();
    QWidget::showEvent(event);
}

void ContainerTVL::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Resizing();
    Resized();
}
