/*
 * Paints a push button and turns mouse and key input into its Action signal. Setters and mouse
 * methods change state and ask for a repaint. Paint then works everything out from that state:
 * face height and corner arc first, then the light or dark face, then the caption on top. Each
 * face is built in an off-screen image at device resolution and drawn scaled down, with one more
 * line or outline drawn straight onto the canvas. InitializeControl, which Paint calls before it
 * measures, settles the small variant once.
 */
#include "controls/TexturedButtonTVL.h"

#include "controls/DrawnControlLook.h"
#include "controls/EventQueryTVL.h"
#include "core/CoreBasicUI.h"
#include "ui/ExtensionGraphics.h"
#include "ui/SystemColorsTVL.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kSmallFaceExact = 18;
constexpr int kSmallFace = 19;

struct LightColours {
    QColor blendTop, blendBottom, firstRow;
};
// The normal blend runs from light to dark (253 down to 187) and the pressed one from dark to
// light (122 up to 178), which makes the face look sunk.
const LightColours kLightNormal{QColor(253, 254, 253), QColor(187, 185, 185), QColor(255, 255, 254)};
const LightColours kLightPressed{QColor(122, 120, 122), QColor(178, 179, 179), QColor(86, 84, 86)};
const QColor kLightOutline(106, 106, 106);

struct DarkColours {
    QColor upperFrom, upperTo, lowerFrom, lowerTo, upperLine;
};
const DarkColours kDarkNormal{QColor(68, 68, 68), QColor(43, 43, 43), QColor(34, 34, 34), QColor(42, 42, 42),
                              QColor(98, 98, 98)};
const DarkColours kDarkPressed{QColor(22, 22, 22), QColor(21, 21, 21), QColor(19, 19, 19), QColor(28, 28, 28),
                               QColor(19, 19, 19)};
const QColor kDarkLowerLine(47, 47, 47);
// White at 238 of 255 transparency.
const QColor kDarkBottomLine(255, 255, 255, 255 - 238);

// The picture cut to the rounded rectangle over its whole area (corner arc = the
// corner ellipse's width and height), so the backdrop shows through the corners.
void CutToRoundedRectangle(QImage& picture, int arc)
{
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, picture.width(), picture.height()), arc / 2.0, arc / 2.0);
    p.fillPath(shape, Qt::black);
}

// A line `pen` pixels thick whose top row is y, as the face's pen draws it.
void HorizontalBand(QPainter& p, const QColor& colour, int x1, int x2, int y, int pen)
{
    // Both ends are included, hence the + 1: from 0 to width - 1 fills exactly width pixels.
    p.fillRect(QRect(x1, y, x2 - x1 + 1, pen), colour);
}

// A rounded outline drawn inside the rectangle, `pen` pixels wide.
void RoundedOutline(QPainter& p, const QColor& colour, double width, double height, double arc, int pen)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, pen));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the rectangle moves in by half its width. At width 100 and
    // pen 1 the path runs from 0.5 to 99.5 and the stroke stays within 0 to 100.
    const double inset = pen / 2.0;
    p.drawRoundedRect(QRectF(inset, inset, width - pen, height - pen), arc / 2.0, arc / 2.0);
    p.restore();
}

QImage NewFacePicture(int width, int height)
{
    // At least one pixel each way, since a painter cannot work on an empty image. A dynamic-height
    // button later shrunk to 1 asks for a light face of (1 - 2) * scale, which is negative.
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

TexturedButtonTVL::TexturedButtonTVL(QWidget* parent)
    : CanvasTVL(parent)
{
    // Holds only until EnsureOpened sets the policy from the desktop's setting.
    setFocusPolicy(Qt::NoFocus);
}

void TexturedButtonTVL::Store(bool& field, bool value)
{
    field = value;
    // repaint() draws a visible button before the setter returns, whereas the mouse methods use
    // update(), which waits for the event loop.
    repaint();
}

void TexturedButtonTVL::SetCaption(const QString& caption)
{
    mCaption = caption;
    repaint();
}

void TexturedButtonTVL::SetDrawPressed(bool pressed) { Store(mDrawPressed, pressed); }
void TexturedButtonTVL::SetTextBold(bool bold) { Store(mTextBold, bold); }
void TexturedButtonTVL::SetTextItalic(bool italic) { Store(mTextItalic, italic); }
void TexturedButtonTVL::SetTextUnderline(bool underline) { Store(mTextUnderline, underline); }
void TexturedButtonTVL::SetDarkButton(bool dark) { Store(mDarkButton, dark); }
void TexturedButtonTVL::SetOnDarkBackground(bool onDark) { Store(mOnDarkBackground, onDark); }
void TexturedButtonTVL::SetDynamicHeight(bool dynamic) { Store(mDynamicHeight, dynamic); }
void TexturedButtonTVL::SetBold(bool bold) { Store(mBold, bold); }

void TexturedButtonTVL::SetFontSize(qint64 size)
{
    mFontSize = size;
    repaint();
}

void TexturedButtonTVL::Push()
{
    emit Action(0, 0);
}

bool TexturedButtonTVL::IsEventImplemented(const QString& eventName) const
{
    if (EventQueryTVL::HookIsSet(eventName, {{"MouseEnter", bool(OnMouseEnter)},
                                             {"MouseExit", bool(OnMouseExit)},
                                             {"MouseMove", bool(OnMouseMove)}}))
        return true;
    // A name that matches no listed signal gives an invalid method, so validity is tested before
    // asking for connections.
    const QMetaMethod signal = EventQueryTVL::SignalOfEvent(*this, eventName, {{"Action"}, {"Opening"}});
    return signal.isValid() && isSignalConnected(signal);
}

void TexturedButtonTVL::InitializeControl()
{
    if (HasInitialized)
        return;
    // A height of 23 is standard and 22 is small. Calling this before the button has its real
    // height would fix the wrong variant, as later calls return early.
    small_version = height() < kStandardHeight;
    HasInitialized = true;
}

void TexturedButtonTVL::EnsureOpened()
{
    if (m_opened)
        return;
    // Set before Opening is raised, so the event cannot be raised twice by a handler that calls
    // back in.
    m_opened = true;
    emit Opening();
    // Comes after Opening, so it replaces a focus policy set by a handler of that event.
    setFocusPolicy(CoreBasicUI::ButtonsAcceptFocus() ? Qt::StrongFocus : Qt::NoFocus);
}

void TexturedButtonTVL::showEvent(QShowEvent* event)
{
    EnsureOpened();
    CanvasTVL::showEvent(event);
}

void TexturedButtonTVL::Paint(QPainter& g)
{
    const int scale = ScaleFactorTVL();
    InitializeControl();
    const bool dark = mDarkButton || SystemColorsTVL::IsDarkModeTVL();
    int arc = dark ? 6 : 8;
    if (width() < 1 || height() < 1)
        return;
    // A taller button without dynamic height keeps a 23-point face at its top: at height 40 the
    // lower 17 points stay without a face.
    int faceHeight = kStandardHeight;
    if (small_version) {
        // A small button 18 high gets a face of 18, and one 20 high gets 19.
        faceHeight = height() == kSmallFaceExact ? kSmallFaceExact : kSmallFace;
    } else if (mDynamicHeight) {
        faceHeight = height();
        // The corners grow with the face: height 30 gives an arc of 10 in place of the fixed 6 or
        // 8.
        arc = height() / 3;
    }
    // Both mouse flags are needed: dragging out clears MouseIn alone, so the button looks released
    // outside and pressed again on return.
    const bool pressed = mDrawPressed || (MouseIn && MousePressed);
    const bool enabled = DrawnControlLook::EnabledLook(this);
    if (dark)
        PaintDarkFace(g, scale, faceHeight, arc, pressed);
    else
        PaintLightFace(g, scale, faceHeight, arc, pressed);
    PaintCaption(g, faceHeight, arc, pressed, enabled, dark);
}

void TexturedButtonTVL::PaintLightFace(QPainter& g, int scale, int faceHeight, int arc, bool pressed)
{
    const LightColours& colours = pressed ? kLightPressed : kLightNormal;
    // Built at device resolution and drawn scaled down, so it is sharp at 2x.
    QImage face = NewFacePicture(width() * scale, (faceHeight - 2) * scale);
    {
        // The inner block ends this painter before CutToRoundedRectangle starts its own, as an
        // image takes one active painter at a time.
        QPainter p(&face);
        HorizontalBand(p, colours.firstRow, 0, face.width() - 1, 0, 1);
        ExtensionGraphics::PaintGradientNewTVL(p, false, 0, 0, face.width(), face.height(), colours.blendTop,
                                               colours.blendBottom, 0, false);
    }
    CutToRoundedRectangle(face, arc * scale);
    // Leaves the first and last rows to the outline: with a face of 23 the picture covers rows 1
    // to 21 and the outline frames rows 0 to 22. Dividing by the scale turns pixels back into
    // points.
    g.drawImage(QRectF(0, 1, double(face.width()) / scale, double(face.height()) / scale), face);
    RoundedOutline(g, kLightOutline, width(), faceHeight, arc, 1);
}

void TexturedButtonTVL::PaintDarkFace(QPainter& g, int scale, int faceHeight, int arc, bool pressed)
{
    const DarkColours& colours = pressed ? kDarkPressed : kDarkNormal;
    // One row shorter than the face, which leaves the last row for the translucent line drawn
    // below.
    QImage face = NewFacePicture(width() * scale, (faceHeight - 1) * scale);
    {
        QPainter p(&face);
        ExtensionGraphics::PaintGlassTVL(p, 0, 0, face.width(), face.height(), colours.upperFrom, colours.upperTo,
                                         colours.lowerFrom, colours.lowerTo, false);
        // The lines run past both sides and are clipped by the picture. They lie one point inside
        // the top and bottom edges, next to the black outline, which is drawn last and covers
        // their ends.
        HorizontalBand(p, colours.upperLine, -2 * scale, face.width() + 2 * scale, scale, scale);
        HorizontalBand(p, kDarkLowerLine, -2 * scale, face.width() + 2 * scale, face.height() - 2 * scale, scale);
        RoundedOutline(p, Qt::black, face.width(), face.height(), arc * scale, scale);
    }
    CutToRoundedRectangle(face, arc * scale);
    g.drawImage(QRectF(0, 0, double(face.width()) / scale, double(face.height()) / scale), face);
    // Qt takes the translucent colour, so the substitutes for a context that
    // refuses it (by OnDarkBackground) are never needed here.
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(kDarkBottomLine, 1));
    // The half puts the line on the middle of the row: for a face of 23, 22.5 fills row 22 instead
    // of smearing over two rows.
    const double y = faceHeight - 1 + 0.5;
    g.drawLine(QPointF(arc / 2.0, y), QPointF(width() - arc / 2.0, y));
    g.restore();
}

void TexturedButtonTVL::PaintCaption(QPainter& g, int faceHeight, int arc, bool pressed, bool enabled, bool dark)
{
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    const QString fontName = small_version ? QStringLiteral("SmallSystem") : QStringLiteral("System");
    QFont font = DrawnControlLook::FontNamed(fontName, mFontSize);
    const QFontMetricsF plain(font, g.device());
    // Measured before bold or italic is added, so changing the style does not shift the baseline.
    const double textHeight = plain.height();
    const double ascent = plain.ascent();
    // The baseline that centres the text in the face, not in the button: with face 23, text height
    // 15 and ascent 12 it is 12 + 4 = 16.
    int y = int(ascent + (faceHeight - textHeight) / 2);
    if (small_version)
        y -= 1;
    if (mCaption.isEmpty())
        return;
    DrawnControlLook::AddTextStyles(font, mTextBold, mTextItalic, mTextUnderline);
    g.setFont(font);
    // Measured again with the styles, because bold text is wider and would otherwise be off centre
    // or cut wrongly.
    const QFontMetricsF metrics(font, g.device());
    const double textWidth = metrics.horizontalAdvance(mCaption);
    // Centred, but never left of the arc. At width 100 and arc 8, a text 60 wide starts at 20,
    // while one 120 wide would start at -10, so it starts at 8 and is shortened to 84.
    const int x = std::max(arc, int((width() - textWidth) / 2));
    const int room = width() - 2 * arc;
    if (room <= 0)
        return;
    // Shortened with an ellipsis to the room, never wrapped.
    const QString shown = metrics.elidedText(mCaption, Qt::ElideRight, room);
    // A light copy one point lower, drawn first so that the caption covers it and only its lower
    // edge shows.
    if (enabled && !dark) {
        g.setPen(pressed ? QColor(197, 197, 197) : QColor(220, 220, 220));
        g.drawText(QPointF(x, y + 1), shown);
    }
    QColor colour;
    if (dark)
        colour = enabled ? QColor(229, 229, 229) : QColor(102, 102, 102);
    else
        colour = enabled ? SystemColorsTVL::SystemColorTVL(SystemColorsTVL::SystemColor::frameworkTextColor)
                         : QColor(96, 96, 96);
    g.setPen(colour);
    g.drawText(QPointF(x, y), shown);
}

bool TexturedButtonTVL::IsOutside(int x, int y) const
{
    // A point on the right or bottom edge counts as inside.
    return x < 0 || y < 0 || x > width() || y > height();
}

bool TexturedButtonTVL::MouseDown(int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    MousePressed = true;
    MouseIn = true;
    update();
    return true;
}

// Repaints only when the pointer crosses the edge, not on every move. MousePressed is left alone,
// so coming back in restores the pressed look.
void TexturedButtonTVL::MouseDrag(int x, int y)
{
    const bool outside = IsOutside(x, y);
    if (outside && MouseIn) {
        MouseIn = false;
        update();
    } else if (!outside && !MouseIn) {
        MouseIn = true;
        update();
    }
}

void TexturedButtonTVL::MouseUp(int x, int y)
{
    MousePressed = false;
    // Letting go outside cancels the press, and no Action is raised.
    if (IsOutside(x, y)) {
        MouseIn = false;
        update();
        return;
    }
    MouseIn = true;
    update();
    // Raised after the flags are settled, so a handler finds the button already released.
    emit Action(x, y);
}

bool TexturedButtonTVL::Event_KeyDown(const QString& key)
{
    // Only the first character counts. Empty text has none to read, so it becomes 0, which matches
    // no push key.
    const ushort code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code == 3 || code == 13 || code == 32) {
        Push();
        return true;
    }
    return false;
}

void TexturedButtonTVL::keyPressEvent(QKeyEvent* event)
{
    // Keys that do not push go on to the canvas, so its own key handling still works.
    if (Event_KeyDown(DrawnControlLook::KeyTextTVL(event)))
        event->accept();
    else
        CanvasTVL::keyPressEvent(event);
}
