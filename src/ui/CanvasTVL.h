#pragma once

#include "ui/PictureTVL.h"

#include <QWidget>

#include <functional>

class QPainter;

// The base canvas: paints an optional PictureTVL backdrop, centred and at the
// window's scale, before its Paint hook, and keeps a record of the mouse.
//
// Its events reach a subclass as virtual hooks; a plain instance's owner attaches
// handlers to the On... members instead (the default hooks call them). The release
// of a press is passed on only when MouseDown answered True; a drag only when its
// position changed.
class CanvasTVL : public QWidget
{
    Q_OBJECT
public:
    explicit CanvasTVL(QWidget* parent = nullptr);

    const PictureTVL& BackdropTVL() const { return m_backdrop; }
    bool HasBackdropTVL() const { return !m_backdrop.IsEmpty(); }
    // Stores the backdrop (an empty pair removes it) and repaints at once.
    void SetBackdropTVL(const PictureTVL& backdrop);

    bool MouseIsWithin = false;
    bool MouseIsDown = false;
    qint64 MouseLastDragX = 0;
    qint64 MouseLastDragY = 0;
    qint64 MouseLastX = -1;
    qint64 MouseLastY = -1;

    // Handlers of a plain instance.
    std::function<void(QPainter&)> OnPaint;
    std::function<bool(int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseUp;
    std::function<void(int x, int y)> OnMouseDrag;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseExit;
    std::function<void(int x, int y)> OnMouseMove;

    // The holding window's scale factor truncated to a whole number (1 without one).
    int ScaleFactorTVL() const;
    // Test seam: a fixed scale factor in place of the window's (0: the window's).
    void SetScaleFactorForTests(int scale) { m_scaleForTests = scale; }

    // The mouse handling, as Qt's events call it (public so a window can forward).
    void Event_MouseDown(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseEnter();
    void Event_MouseExit();
    void Event_MouseMove(int x, int y);

protected:
    virtual void Paint(QPainter& g);
    virtual bool MouseDown(int x, int y);
    virtual void MouseUp(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseEnter();
    virtual void MouseExit();
    virtual void MouseMove(int x, int y);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool CheckMouseWithin(int x, int y) const;

    PictureTVL m_backdrop;
    bool m_wantsMouseUpEvent = false;
    int m_scaleForTests = 0;
};
