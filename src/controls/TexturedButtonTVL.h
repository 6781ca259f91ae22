#pragma once

#include "ui/CanvasTVL.h"

// A push button drawn on a canvas: a light face (a grey blend in a grey rounded
// outline) or a dark glass face, each with a darker pressed form, and a centred
// caption. The pressed look shows while a press that began on the button is held
// inside it; Action is raised when that press is released inside it (x, y of the
// release) or by Push (0, 0), so also by Return, Enter and Space while the button
// has the focus, which it takes only with the desktop's keyboard access to all
// controls. MouseEnter, MouseExit and MouseMove stay open to the window.
//
// Its standard height is 23 points; one lower than that at its first paint becomes
// the small variant for good. Every property setter repaints at once.
class TexturedButtonTVL : public CanvasTVL
{
    Q_OBJECT
public:
    static constexpr int kStandardHeight = 23;

    explicit TexturedButtonTVL(QWidget* parent = nullptr);

    QString Caption() const { return mCaption; }
    void SetCaption(const QString& caption);
    // The pressed look whatever the mouse does.
    bool DrawPressed() const { return mDrawPressed; }
    void SetDrawPressed(bool pressed);
    bool TextBold() const { return mTextBold; }
    void SetTextBold(bool bold);
    bool TextItalic() const { return mTextItalic; }
    void SetTextItalic(bool italic);
    bool TextUnderline() const { return mTextUnderline; }
    void SetTextUnderline(bool underline);
    // The dark face also in the light appearance.
    bool DarkButton() const { return mDarkButton; }
    void SetDarkButton(bool dark);
    bool OnDarkBackground() const { return mOnDarkBackground; }
    void SetOnDarkBackground(bool onDark);
    // The face takes the button's whole height (not for the small variant).
    bool DynamicHeight() const { return mDynamicHeight; }
    void SetDynamicHeight(bool dynamic);
    // Caption size in points; 0 is the default size.
    qint64 FontSize() const { return mFontSize; }
    void SetFontSize(qint64 size);
    // Kept and repainted only: the caption's weight follows TextBold.
    bool Bold() const { return mBold; }
    void SetBold(bool bold);

    bool MousePressed = false;
    bool MouseIn = false;
    bool HasInitialized = false;
    bool small_version = false;

    virtual void Push();
    // Fixes the small variant from the height, once.
    virtual void InitializeControl();
    // Runs the opening once: at the first show, or earlier when called.
    void EnsureOpened();
    // Return, Enter and Space push the button (answers True: consumed).
    virtual bool Event_KeyDown(const QString& key);

    // Whether the window handles the named event (letter case ignored): something is
    // connected to Action or Opening, or OnMouseEnter, OnMouseExit or OnMouseMove is
    // set. The button keeps the mouse presses, the keys and Paint to itself.
    bool IsEventImplemented(const QString& eventName) const;

signals:
    void Action(int x, int y);
    void Opening();

protected:
    void Paint(QPainter& g) override;
    bool MouseDown(int x, int y) override;
    void MouseUp(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool IsOutside(int x, int y) const;
    void PaintLightFace(QPainter& g, int scale, int faceHeight, int arc, bool pressed);
    void PaintDarkFace(QPainter& g, int scale, int faceHeight, int arc, bool pressed);
    void PaintCaption(QPainter& g, int faceHeight, int arc, bool pressed, bool enabled, bool dark);
    void Store(bool& field, bool value);

    QString mCaption;
    bool mDrawPressed = false;
    bool mTextBold = false;
    bool mTextItalic = false;
    bool mTextUnderline = false;
    bool mDarkButton = false;
    bool mOnDarkBackground = false;
    bool mDynamicHeight = false;
    qint64 mFontSize = 0;
    bool mBold = false;
    bool m_opened = false;
};
