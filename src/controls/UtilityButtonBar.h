#pragma once

#include "ui/CanvasTVL.h"

#include <QColor>
#include <QVariant>

#include <functional>

// One segment of a utility button bar: a flat light blend with a one-pixel border
// on any of its edges, an optional caption and icon and, for a popup segment, a
// small downward triangle near its right end. It plays one of three roles:
// - a push button (IsButton): pressed look while a press that began on it is held
//   inside it, Action on a release inside it (after MouseUp) or by Push; Return,
//   Enter and Space push it while it has the focus, which it takes only with the
//   desktop's keyboard access to all controls;
// - a resizer handle (IsResizerHandle): shows the grip picture and a splitter
//   cursor, and while dragged asks the window with RequestNewPosition for the top
//   (a handle wider than high) or left edge that keeps it under the pointer, in its
//   parent's coordinates; the window moves it;
// - a plain segment, whose mouse events the window handles.
// MouseDown, MouseDrag and MouseUp reach the window through CanvasTVL's On...
// handlers (for a plain segment the answer of OnMouseDown decides whether the
// release is reported); MouseEnter, MouseExit and MouseMove stay open too.
// A second press within 30 ticks (1/60 s) of the one before, which was not itself
// a double press, raises DoublePressed before MouseDown.
class UtilityButtonBar : public CanvasTVL
{
    Q_OBJECT
public:
    explicit UtilityButtonBar(QWidget* parent = nullptr);

    QString FontName;
    qint64 FontSize = 0;
    bool IsButton = false;
    bool HasLeftBorder = false;
    bool HasBottomBorder = false;
    bool HasRightBorder = false;
    bool IsPopupButton = false;
    QVariant CaptionTag;
    bool HasTopBorder = false;
    bool IsResizerHandle = false;

    QString Caption() const { return mCaption; }
    void SetCaption(const QString& caption);
    bool TextItalic() const { return mTextItalic; }
    void SetTextItalic(bool italic);
    bool TextUnderline() const { return mTextUnderline; }
    void SetTextUnderline(bool underline);
    bool TextBold() const { return mTextBold; }
    void SetTextBold(bool bold);
    // Repaints only when the value changes.
    bool DrawPressed() const { return mDrawPressed; }
    void SetDrawPressed(bool pressed);
    // 1: left-aligned caption; any other value centres it. Shows at the next paint.
    qint64 CaptionAlignment() const { return mCaptionAlignment; }
    void SetCaptionAlignment(qint64 alignment) { mCaptionAlignment = alignment; }
    // The border colour of the light appearance. Shows at the next paint.
    QColor BorderColor() const { return mBorderColor; }
    void SetBorderColor(const QColor& colour) { mBorderColor = colour; }
    // An empty pair is no icon: the window is asked through OnProvideIcons.
    PictureTVL Icon() const { return mIcon; }
    void SetIcon(const PictureTVL& icon);
    // In the dark appearance the icon is drawn inverted (set by the opening).
    bool DarkModeInvertsIcon() const { return mDarkModeInvertsIcon; }
    void SetDarkModeInvertsIcon(bool inverts);

    // The window's icon for a paint while Icon is empty (not for a resizer handle).
    std::function<PictureTVL()> OnProvideIcons;

    // A button raises Action (0, 0); other segments do nothing.
    virtual void Push();
    // Runs the opening once: at the first show, or earlier when called.
    void EnsureOpened();
    // Return, Enter and Space push a button segment (answers True: consumed).
    virtual bool Event_KeyDown(const QString& key);
    // The desktop's report of a double click.
    virtual void Event_DoublePressed(int x, int y);

    // Whether the window handles the named event (letter case ignored): something is
    // connected to its signal, or its On... handler is set (ProvideIcons and the
    // mouse events). Paint and KeyDown are the segment's own.
    bool IsEventImplemented(const QString& eventName) const;

signals:
    void Action(int x, int y);
    void DoublePressed(int x, int y);
    void RequestNewPosition(int position);
    void Opening();

protected:
    void Paint(QPainter& g) override;
    bool MouseDown(int x, int y) override;
    void MouseUp(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ChooseIcons();
    void PaintCaptionAndIcon(QPainter& g, double width, double height, bool enabled, bool dark);
    void PaintBorders(QPainter& g, double width, double height, bool dark);

    QString mCaption;
    qint64 mCaptionAlignment = 0;
    PictureTVL pIcon;
    PictureTVL pIconDisabled;
    qint64 pIconDisabledKey1x = 0;
    qint64 pIconDisabledKey2x = 0;
    qint64 xMouseDown = 0;
    qint64 yMouseDown = 0;
    qint64 iDownMode = 0;
    double lastClickTicks = 0;
    bool mTextItalic = false;
    bool mTextBold = false;
    bool mTextUnderline = false;
    bool mDrawPressed = false;
    QColor mBorderColor = QColor(0, 0, 0);
    PictureTVL mIcon;
    bool mDarkModeInvertsIcon = false;
    bool m_opened = false;
};
