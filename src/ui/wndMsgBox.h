#pragma once

#include "ui/WindowTVL.h"

#include <QPointer>

class ccMsgBox;

// The three windows that present a message box, each holding one ccMsgBox as
// its only control. They differ only in their frames: a movable modal dialog
// without title-bar buttons, a sheet on a parent window, and a plain window
// with a close box. Each is 475 wide and gets its height from MsgBoxTVL_Setup.
class wndMsgBoxBase : public WindowTVL {
    Q_OBJECT
public:
    ccMsgBox* ctnMsgBox() const { return m_panel; }

protected:
    wndMsgBoxBase(FrameType frame, bool closeBox, QWidget* parent);

private:
    QPointer<ccMsgBox> m_panel;
};

class wndMsgBoxModal : public wndMsgBoxBase {
    Q_OBJECT
public:
    explicit wndMsgBoxModal(QWidget* parent = nullptr);

    // Whether the class handles the named event (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;
};

class wndMsgBoxSheet : public wndMsgBoxBase {
    Q_OBJECT
public:
    explicit wndMsgBoxSheet(QWidget* parent = nullptr);

    // Whether the class handles the named event (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;
};

class wndMsgBox : public wndMsgBoxBase {
    Q_OBJECT
public:
    explicit wndMsgBox(QWidget* parent = nullptr);

    // Whether the class handles the named event (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;

protected:
    void Activated() override;
};
