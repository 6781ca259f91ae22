/*
 * Paints one bar segment and turns its mouse and key input into signals. The first show runs
 * EnsureOpened, which sets the cursor and focus policy from the role flags, so those flags must be
 * set before it. A paint chooses the icon first, then draws the background, the popup triangle,
 * the icon with the caption, and the borders, in that order. A press stores its point, its time
 * and iDownMode; the drag and the double-click event read these back, so both depend on the press
 * having been handled first.
 */
#include "controls/UtilityButtonBar.h"

#include "controls/DrawnControlLook.h"
#include "controls/EventQueryTVL.h"
#include "controls/TextControlSupport.h"
#include "core/CoreBasicUI.h"
#include "ui/ExtensionGraphics.h"
#include "ui/InterfacePictures.h"
#include "ui/SystemColorsTVL.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Two presses this many ticks apart or closer make a double press.
constexpr double kDoublePressTicks = 30;

// The two end colours that Paint hands to the gradient; one pair exists for each mix of light or
// dark appearance and normal or pressed look.
struct Blend {
    QColor first, last;
};
const Blend kLightNormal{QColor(249, 249, 249), QColor(242, 242, 242)};
const Blend kLightPressed{QColor(179, 179, 179), QColor(166, 166, 166)};
const Blend kDarkNormal{QColor(58, 58, 58), QColor(51, 51, 51)};
const Blend kDarkPressed{QColor(81, 81, 81), QColor(70, 70, 70)};
const QColor kDarkTopBorder(99, 99, 99);
const QColor kDarkBorder(81, 81, 81);

// Cuts toward zero: 16.5 becomes 16, and -2.5, as an icon taller than the segment can give,
// becomes -2 and not -3.
int Truncated(double value)
{
    return int(std::trunc(value));
}

} // namespace

UtilityButtonBar::UtilityButtonBar(QWidget* parent)
    : CanvasTVL(parent)
{
}

void UtilityButtonBar::SetCaption(const QString& caption)
{
    mCaption = caption;
    repaint();
}

void UtilityButtonBar::SetTextItalic(bool italic)
{
    mTextItalic = italic;
    repaint();
}

void UtilityButtonBar::SetTextUnderline(bool underline)
{
    mTextUnderline = underline;
    repaint();
}

void UtilityButtonBar::SetTextBold(bool bold)
{
    mTextBold = bold;
    repaint();
}

void UtilityButtonBar::SetDrawPressed(bool pressed)
{
    if (pressed == mDrawPressed)
        return;
    mDrawPressed = pressed;
    repaint();
}

void UtilityButtonBar::SetIcon(const PictureTVL& icon)
{
    mIcon = icon;
    repaint();
}

void UtilityButtonBar::SetDarkModeInvertsIcon(bool inverts)
{
    mDarkModeInvertsIcon = inverts;
    repaint();
}

// Tests IsButton although Event_KeyDown has done so, because other code can call Push directly. A
// push without the mouse has no position to report, hence 0, 0.
void UtilityButtonBar::Push()
{
    if (IsButton)
        emit Action(0, 0);
}

bool UtilityButtonBar::IsEventImplemented(const QString& eventName) const
{
    // The handlers are function objects, not signals, so a set one has to be found here; the
    // meta-object lookup below knows only signals.
    if (EventQueryTVL::HookIsSet(eventName, {{"ProvideIcons", bool(OnProvideIcons)},
                                             {"MouseDown", bool(OnMouseDown)},
                                             {"MouseDrag", bool(OnMouseDrag)},
                                             {"MouseUp", bool(OnMouseUp)},
                                             {"MouseEnter", bool(OnMouseEnter)},
                                             {"MouseExit", bool(OnMouseExit)},
                                             {"MouseMove", bool(OnMouseMove)}}))
        return true;
    const QMetaMethod signal = EventQueryTVL::SignalOfEvent(
        *this, eventName, {{"Action"}, {"RequestNewPosition"}, {"DoublePressed"}, {"Opening"}});
    // An invalid method means that no listed signal goes by this name, which counts as not
    // implemented.
    return signal.isValid() && isSignalConnected(signal);
}

void UtilityButtonBar::EnsureOpened()
{
    if (m_opened)
        return;
    // Set before the work below, so that an Opening handler that calls EnsureOpened again returns
    // at the top and the signal goes out once.
    m_opened = true;
    // The same shape test as in MouseDrag: a handle 200 wide and 6 high gets the up-and-down
    // cursor, while a square one counts as upright. It is made once, so a later change of shape
    // leaves the cursor as it is.
    if (IsResizerHandle)
        setCursor(height() < width() ? Qt::SplitVCursor : Qt::SplitHCursor);
    if (IsButton)
        setFocusPolicy(CoreBasicUI::ButtonsAcceptFocus() ? Qt::StrongFocus : Qt::NoFocus);
    // Replaces a value set before the opening. To keep the icon uninverted in the dark appearance,
    // set false after EnsureOpened or in an Opening handler.
    SetDarkModeInvertsIcon(true);
    emit Opening();
}

void UtilityButtonBar::showEvent(QShowEvent* event)
{
    EnsureOpened();
    CanvasTVL::showEvent(event);
}

// Picks the icon by priority: resizer grip, then the set icon, then the window's answer.
// OnProvideIcons runs inside a paint, so it must not call the setters that repaint(), which would
// start a paint within this one.
void UtilityButtonBar::ChooseIcons()
{
    if (IsResizerHandle)
        pIcon = PictureTVL(picBorderlessResizer(), picBorderlessResizer2x());
    else if (!mIcon.IsEmpty())
        pIcon = mIcon;
    else
        pIcon = OnProvideIcons ? OnProvideIcons() : PictureTVL();
    if (pIcon.IsEmpty()) {
        pIconDisabled = PictureTVL();
        pIconDisabledKey1x = pIconDisabledKey2x = 0;
        return;
    }
    // The disabled form is kept while the icon in use stays the same picture.
    if (pIconDisabled.IsEmpty() || pIconDisabledKey1x != pIcon.Pic.cacheKey()
        || pIconDisabledKey2x != pIcon.Pic2x.cacheKey()) {
        // Both keys are compared because either half can change alone. A provider that builds a
        // new picture for each paint brings new keys, and so costs this conversion each time, even
        // while the segment is enabled.
        pIconDisabled = PictureTVL(ExtensionGraphics::MakeDisabledTVL(pIcon.Pic),
                                   ExtensionGraphics::MakeDisabledTVL(pIcon.Pic2x));
        pIconDisabledKey1x = pIcon.Pic.cacheKey();
        pIconDisabledKey2x = pIcon.Pic2x.cacheKey();
    }
}

void UtilityButtonBar::Paint(QPainter& g)
{
    QPen pen = g.pen();
    pen.setCapStyle(Qt::SquareCap);
    g.setPen(pen);
    ChooseIcons();
    const double w = width();
    const double h = height();
    if (w < 1 || h < 1)
        return;

    QFont font = DrawnControlLook::FontNamed(FontName, FontSize);
    DrawnControlLook::AddTextStyles(font, mTextBold, mTextItalic, mTextUnderline);
    g.setFont(font);

    const bool enabled = DrawnControlLook::EnabledLook(this);
    // The pressed look goes when the held pointer leaves the segment and returns with it;
    // mDrawPressed keeps it on whatever the mouse does.
    const bool pressed = (MouseIsWithin && MouseIsDown) || mDrawPressed;
    const bool dark = SystemColorsTVL::IsDarkModeTVL();
    const Blend& blend = dark ? (pressed ? kDarkPressed : kDarkNormal) : (pressed ? kLightPressed : kLightNormal);
    const int top = HasTopBorder ? 1 : 0;
    ExtensionGraphics::PaintGradientTVL(g, 0, Truncated(h - top), top, blend.first, blend.last, -1, -1, false);

    if (IsPopupButton) {
        // With a width of 100 and a height of 24, ax is 86 and ay is 11: the triangle spans 86 to
        // 92, leaving 8 on the right, and its tip is at (89, 14).
        const int ax = Truncated(w - 8 - 6);
        const int ay = Truncated(h / 2 - 1);
        QPainterPath triangle;
        triangle.moveTo(ax, ay);
        triangle.lineTo(ax + 6, ay);
        triangle.lineTo(ax + 3, ay + 3);
        triangle.lineTo(ax, ay);
        g.fillPath(triangle, dark ? SystemColorsTVL::SystemColorTVL(SystemColorsTVL::SystemColor::textColor)
                                  : QColor(0, 0, 0));
    }
    PaintCaptionAndIcon(g, w, h, enabled, dark);
    // Drawn last, so that the borders lie over the background and over a centred caption that runs
    // past the edges.
    PaintBorders(g, w, h, dark);
}

void UtilityButtonBar::PaintCaptionAndIcon(QPainter& g, double w, double h, bool enabled, bool dark)
{
    using SystemColorsTVL::SystemColor;
    g.setPen(SystemColorsTVL::SystemColorTVL(enabled ? SystemColor::frameworkTextColor
                                                     : SystemColor::frameworkDisabledTextColor));
    // Measured for the device being painted on, so that the widths used for eliding and centring
    // match the text as drawn there.
    const QFontMetricsF metrics(g.font(), g.device());
    int textOffset = 0;
    if (HasBottomBorder)
        textOffset -= 1;
    if (HasTopBorder)
        textOffset += 1;
    const double ascent = metrics.ascent();
    const double textHeight = metrics.height();
    // Only a top border without a bottom one shifts the baseline. With ascent 12, text height 15
    // and h 24 the result is 16 (from 16.5); with that top border it is 12 + (25 - 15) / 2 = 17.
    const int y = textOffset > 0 ? Truncated(ascent + (h + textOffset - textHeight) / 2)
                                 : Truncated(ascent + (h - textHeight) / 2);

    int iconOffset = 0;
    // A local copy: the inversion below must not reach pIcon or the kept disabled form, or the
    // next paint would invert them again.
    PictureTVL icon = enabled ? pIcon : pIconDisabled;
    if (!icon.IsEmpty()) {
        if (dark && mDarkModeInvertsIcon)
            icon = icon.InvertTVL();
        const int wi = icon.Pic.width();
        const int hi = icon.Pic.height();
        const int iconY = Truncated((h - hi) / 2);
        if (!mCaption.isEmpty()) {
            ExtensionGraphics::DrawPictureTVL(g, icon, 8, iconY, ScaleFactorTVL());
            // The space taken up to the icon's right edge. An icon 16 wide gives 24, so a popup
            // caption starts at 32 and a left-aligned one at 28, plus the left border.
            iconOffset = wi + 8;
        } else {
            ExtensionGraphics::DrawPictureTVL(g, icon, Truncated((w - wi) / 2), iconY, ScaleFactorTVL());
        }
    }

    if (mCaption.isEmpty())
        return;
    const int left = HasLeftBorder ? 1 : 0;
    const int right = HasRightBorder ? 1 : 0;
    if (IsPopupButton) {
        // Condensed to end two points before the triangle.
        const int x = iconOffset + 8;
        // For a width of 100 without an icon, x is 8 and room is 86 - 2 - 8 = 76, so the caption
        // ends by 84. With no room left, no text is drawn at all.
        const int room = Truncated(w - 8 - 6) - 2 - x;
        if (room > 0)
            g.drawText(QPointF(x, y), metrics.elidedText(mCaption, Qt::ElideRight, room));
        return;
    }
    if (mCaptionAlignment == 1) {
        const int x = (iconOffset == 0 ? 12 : iconOffset + 4) + left;
        // Without icon and borders, a width of 100 gives a start at 12 and room for 76, which
        // leaves 12 free at the right as well.
        const int room = Truncated(w) - 24 - left - right;
        if (room > 0)
            g.drawText(QPointF(x, y), metrics.elidedText(mCaption, Qt::ElideRight, room));
        return;
    }
    // Centred and not condensed: a wider caption runs past the edges.
    const double textWidth = metrics.horizontalAdvance(mCaption);
    // A border on one side only moves the caption one point away from it; with both, the two
    // shifts cancel out.
    const int x = Truncated((Truncated(w) - textWidth) / 2 + left - right + iconOffset);
    g.drawText(QPointF(x, y), mCaption);
}

void UtilityButtonBar::PaintBorders(QPainter& g, double w, double h, bool dark)
{
    g.setRenderHint(QPainter::Antialiasing, false);
    QPen pen = g.pen();
    pen.setWidth(1);
    pen.setColor(dark ? kDarkTopBorder : mBorderColor);
    g.setPen(pen);
    // The pen hangs right of and below the coordinates it is given, at any scale.
    const auto line = [&g](double x1, double y1, double x2, double y2) {
        // For a width of 100 the top line runs from 0.5 to 99.5, and the square caps extend it by
        // half a point at each end to cover 0 to 100.
        g.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
    };
    if (HasTopBorder)
        line(0, 0, w - 1, 0);
    // In the dark appearance the side lines start at y 0 and so repaint the top line's corner
    // points in this darker colour.
    pen.setColor(dark ? kDarkBorder : mBorderColor);
    g.setPen(pen);
    if (HasLeftBorder)
        line(0, 0, 0, h - 1);
    if (HasRightBorder)
        line(w - 1, 0, w - 1, h - 1);
    if (HasBottomBorder)
        line(0, h - 1, w - 1, h - 1);
}

bool UtilityButtonBar::MouseDown(int x, int y)
{
    xMouseDown = x;
    yMouseDown = y;
    const double now = TextControlSupport::Ticks();
    // A double press cannot be the first half of another. Presses at ticks 100, 120, 140 and 160
    // count as single, double, single, double, because iDownMode is 1 when the third arrives.
    const bool doublePress = lastClickTicks + kDoublePressTicks >= now && iDownMode == 0;
    lastClickTicks = now;
    if (doublePress) {
        iDownMode = 1;
        emit DoublePressed(x, y);
    } else {
        iDownMode = 0;
    }
    if (IsButton) {
        update();
        CanvasTVL::MouseDown(x, y);
        // A button or handle claims the press whatever the base class answers, since it needs the
        // drag and the release that follow.
        return true;
    }
    if (IsResizerHandle) {
        CanvasTVL::MouseDown(x, y);
        return true;
    }
    return CanvasTVL::MouseDown(x, y);
}

void UtilityButtonBar::MouseDrag(int x, int y)
{
    if (IsButton) {
        // Redraws during the drag, as the pressed look depends on whether the pointer is still
        // inside.
        update();
    } else if (IsResizerHandle && iDownMode != 1) {
        // The pointer in the coordinates the segment's own position is given in.
        const QPoint pointer = mapToParent(QPoint(x, y));
        if (height() < width()) {
            // Keeps the grabbed point under the pointer: a handle grabbed at y 3 with the pointer
            // now at 203 in the parent asks for 200. When it is there already no signal is sent,
            // so the window is not asked to move it in vain.
            const int position = int(pointer.y() - yMouseDown);
            if (position != this->y())
                emit RequestNewPosition(position);
        } else {
            const int position = int(pointer.x() - xMouseDown);
            if (position != this->x())
                emit RequestNewPosition(position);
        }
    }
    CanvasTVL::MouseDrag(x, y);
}

void UtilityButtonBar::MouseUp(int x, int y)
{
    if (!IsButton) {
        CanvasTVL::MouseUp(x, y);
        return;
    }
    update();
    CanvasTVL::MouseUp(x, y);
    // Read after the base class has handled the release. Dragging off the button before letting go
    // cancels the push.
    if (MouseIsWithin)
        emit Action(x, y);
}

bool UtilityButtonBar::Event_KeyDown(const QString& key)
{
    // An empty key text gives 0, which matches none of the codes below, so keyPressEvent passes
    // the event on to the base class.
    const ushort code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (IsButton && (code == 3 || code == 13 || code == 32)) {
        Push();
        return true;
    }
    return false;
}

void UtilityButtonBar::Event_DoublePressed(int x, int y)
{
    emit DoublePressed(x, y);
}

void UtilityButtonBar::keyPressEvent(QKeyEvent* event)
{
    if (Event_KeyDown(DrawnControlLook::KeyTextTVL(event)))
        event->accept();
    else
        CanvasTVL::keyPressEvent(event);
}

void UtilityButtonBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt turns the second press of a double click into this event alone: it is
    // still a press for the segment, and the desktop's double click besides,
    // unless the segment's own rule has just reported this very press, so that one
    // double click is one DoublePressed.
    CanvasTVL::mouseDoubleClickEvent(event);
    // The base call must come first, because the press it delivers sets iDownMode. A second press
    // 40 ticks after the first is too late for the segment's own rule and leaves 0, so a desktop
    // with a longer double-click time is still served below.
    if (iDownMode == 1)
        return;
    const QPoint p = event->position().toPoint();
    Event_DoublePressed(p.x(), p.y());
}
