#pragma once

#include <QPoint>
#include <QString>
#include <QTest>

#include <memory>
#include <vector>

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

// Keys pressed on the test's X server as a person presses them, through its
// XTEST extension: the server sends them to the window that has the keyboard,
// as the window manager left it, and repeats a key that is held down. Clicks
// go, as the person's do, to the window under the pointer, through the window
// manager.
class RealKeyboard {
public:
    RealKeyboard() : m_x(xcb_connect(nullptr, nullptr), &xcb_disconnect)
    {
        if (xcb_connection_has_error(m_x.get()))
            return;
        const xcb_setup_t* setup = xcb_get_setup(m_x.get());
        m_root = xcb_setup_roots_iterator(setup).data->root;
        m_firstCode = setup->min_keycode;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> mapping(
            xcb_get_keyboard_mapping_reply(
                m_x.get(),
                xcb_get_keyboard_mapping(m_x.get(), setup->min_keycode, setup->max_keycode - setup->min_keycode + 1),
                nullptr),
            &free);
        if (!mapping)
            return;
        m_perCode = mapping->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        m_syms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
    }

    bool Available() const { return !m_syms.empty() && xcb_get_extension_data(m_x.get(), &Extension())->present; }

    static constexpr xcb_keysym_t kReturn = 0xff0d;
    static constexpr xcb_keysym_t kBackSpace = 0xff08;
    static constexpr xcb_keysym_t kTab = 0xff09;
    static constexpr xcb_keysym_t kShift = 0xffe1;
    static constexpr xcb_keysym_t kControl = 0xffe3;
    static constexpr xcb_keysym_t kPageDown = 0xff56;

    void Press(xcb_keysym_t sym) { Send(kKeyPress, Code(sym)); }
    void Release(xcb_keysym_t sym) { Send(kKeyRelease, Code(sym)); }
    void Tap(xcb_keysym_t sym)
    {
        Press(sym);
        Release(sym);
    }
    // Moves the pointer to a point of the screen and clicks the left button.
    void ClickAt(const QPoint& screen)
    {
        Send(kMotionNotify, 0, screen);
        Send(kButtonPress, 1);
        Send(kButtonRelease, 1);
    }
    // Types letters, digits and spaces, with Shift for capitals, a key at a
    // time while the program goes on.
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            const bool capital = c.isUpper();
            if (capital)
                Press(kShift);
            Tap(xcb_keysym_t(c.toLower().unicode()));
            if (capital)
                Release(kShift);
            QTest::qWait(15);
        }
    }

private:
    static constexpr uint8_t kKeyPress = 2;
    static constexpr uint8_t kKeyRelease = 3;
    static constexpr uint8_t kButtonPress = 4;
    static constexpr uint8_t kButtonRelease = 5;
    static constexpr uint8_t kMotionNotify = 6;
    static constexpr uint8_t kFakeInput = 2;

    static xcb_extension_t& Extension()
    {
        static xcb_extension_t xtest = {"XTEST", 0};
        return xtest;
    }

    xcb_keycode_t Code(xcb_keysym_t sym) const
    {
        for (size_t i = 0; m_perCode && i < m_syms.size(); ++i) {
            if (m_syms[i] == sym)
                return xcb_keycode_t(m_firstCode + i / m_perCode);
        }
        return 0;
    }

    // XTEST's FakeInput, as the protocol lays it out.
    void Send(uint8_t type, uint8_t detail, const QPoint& at = {})
    {
        if (!detail && type != kMotionNotify)
            return;
        struct {
            uint8_t majorOpcode;
            uint8_t minorOpcode;
            uint16_t length;
            uint8_t type;
            uint8_t detail;
            uint8_t pad0[2];
            uint32_t time;
            xcb_window_t root;
            uint8_t pad1[8];
            int16_t rootX;
            int16_t rootY;
            uint8_t pad2[7];
            uint8_t deviceId;
        } request{};
        static_assert(sizeof(request) == 36);
        request.type = type;
        request.detail = detail;
        request.root = m_root;
        request.rootX = int16_t(at.x());
        request.rootY = int16_t(at.y());
        static const xcb_protocol_request_t kind = {2, &Extension(), kFakeInput, 1};
        iovec parts[4] = {};
        parts[2].iov_base = &request;
        parts[2].iov_len = sizeof(request);
        xcb_send_request(m_x.get(), 0, parts + 2, &kind);
        xcb_flush(m_x.get());
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_x;
    xcb_window_t m_root = 0;
    xcb_keycode_t m_firstCode = 0;
    uint8_t m_perCode = 0;
    std::vector<xcb_keysym_t> m_syms;
};
