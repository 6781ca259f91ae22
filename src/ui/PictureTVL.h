#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// A picture held twice: `Pic` at 1x (its pixel size is the pair's size in points)
// and `Pic2x` at 2x, so it paints sharply on standard and high-resolution displays.
// Every drawing call applies to both halves, with coordinates, sizes and the font
// size doubled on the 2x half; every transform returns a new pair.
//
// The constructor makes a missing half by scaling the other. A pair built from no
// picture at all stays empty (IsEmpty()). Operations on a missing half never
// crash: drawing on it does nothing, measurements of a missing 1x half give 0 and
// a transform of a pair with a missing half gives an empty pair. Callers that
// must tell "no picture" apart test IsEmpty() / IsComplete().
//
// QImage is implicitly shared, so a pair shares its pictures with whoever passed
// them in until one side draws on its copy.
class PictureTVL
{
public:
    PictureTVL() = default;
    PictureTVL(const QImage& pic, const QImage& pic2x);

    QImage Pic;
    QImage Pic2x;

    bool IsEmpty() const { return Pic.isNull() && Pic2x.isNull(); }
    bool IsComplete() const { return !Pic.isNull() && !Pic2x.isNull(); }

    // Size in points (pixels of the 1x half).
    int WidthTVL() const;
    int HeightTVL() const;

    // Text with its baseline at y. A wrap width of 0 draws one line; with
    // condense the text is shortened with an ellipsis to the wrap width instead
    // of being wrapped.
    void DrawTextTVL(const QString& text, int x, int y, int wrapWidth = 0, bool condense = false);

    // Font name; empty or "System" is the application's default font.
    void TextFontTVL(const QString& name);
    QString TextFontTVL() const;
    // Font size in points (kept in single precision); 0 is the default size.
    void FontSizeTVL(double size);
    double FontSizeTVL() const;
    QColor ForeColorTVL() const;
    void ForeColorTVL(const QColor& colour);
    void BoldTVL(bool bold);

    void FillRectangleTVL(int x, int y, int width, int height);

    // Measurements on the 1x half, in points.
    double TextWidthTVL(const QString& text) const;
    int TextHeightTVL() const;
    int StringHeightTVL(const QString& text, int wrapWidth) const;
    int FontAscentTVL() const;

    PictureTVL CreateDisabledTVL() const;
    PictureTVL HMirrorTVL() const;
    PictureTVL ScaleTVL(int width, int height, bool enlarge = false, bool centre = false,
                        bool exactSize = false, bool unused = false) const;
    PictureTVL InvertTVL() const;
    PictureTVL MakeDisabledTVL() const;
    PictureTVL CloneTVL() const;

    // The font a half draws with (scale 1 or 2), with the half's settings.
    QFont FontForHalf(int scale) const;

private:
    // The drawing settings each half keeps between calls, as a persistent
    // drawing context would.
    struct PenState
    {
        QString fontName;
        float fontSize = 0;
        bool bold = false;
        QColor colour = Qt::black;
    };

    PenState m_pen1x;
    PenState m_pen2x;
};
