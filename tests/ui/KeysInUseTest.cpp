#include "ui/KeysInUse.h"

#include "ui/WindowTVL.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two windows of ours, each with a field: Return in the first opens the
// second, as Save Report opens its dialog; Return in the second counts, as
// the dialog's Save does.
struct TwoWindows {
    TwoWindows()
    {
        CoreBasicUI::WatchKeysTVL();
        first->setCentralWidget(firstField);
        second->setCentralWidget(secondField);
        QObject::connect(firstField, &QLineEdit::returnPressed, first.get(), [this] { second->show(); });
        QObject::connect(secondField, &QLineEdit::returnPressed, second.get(), [this] { ++pressedInSecond; });
    }

    std::unique_ptr<WindowTVL> first = std::make_unique<WindowTVL>();
    std::unique_ptr<WindowTVL> second = std::make_unique<WindowTVL>();
    QLineEdit* firstField = new QLineEdit;
    QLineEdit* secondField = new QLineEdit;
    int pressedInSecond = 0;
};

// A key as the platform hands it to a field: X11 stamps each with the
// server's time, a repeat with the time of the release it comes with.
void Send(QWidget* to, QEvent::Type type, Qt::Key key, bool repeat, quint64 time, const QString& text = {})
{
    QKeyEvent event(type, key, Qt::NoModifier, 36, 0, 0, text, repeat);
    event.setTimestamp(time);
    QApplication::sendEvent(to, &event);
}

} // namespace

// Return held in the first window opens the second once; its repeats press
// nothing there, whether Qt marks them as repeats or, as X11 can on a busy
// machine, hands one over as a release and a press of the same time. Let go
// and pressed again, Return acts in the second window.
TEST(KeysInUse, AHeldKeyActsOnlyInTheWindowItWentDownIn)
{
    TwoWindows w;
    Send(w.firstField, QEvent::KeyPress, Qt::Key_Return, false, 100);
    ASSERT_TRUE(w.second->isVisible());

    Send(w.secondField, QEvent::KeyRelease, Qt::Key_Return, true, 700);
    Send(w.secondField, QEvent::KeyPress, Qt::Key_Return, true, 700);
    EXPECT_EQ(w.pressedInSecond, 0) << "a repeat";
    Send(w.secondField, QEvent::KeyRelease, Qt::Key_Return, false, 740);
    Send(w.secondField, QEvent::KeyPress, Qt::Key_Return, false, 740);
    EXPECT_EQ(w.pressedInSecond, 0) << "a repeat handed over as a release and a press";
    Send(w.secondField, QEvent::KeyRelease, Qt::Key_Return, true, 780);
    Send(w.secondField, QEvent::KeyPress, Qt::Key_Return, true, 780);
    EXPECT_EQ(w.pressedInSecond, 0) << "a repeat after that";

    Send(w.secondField, QEvent::KeyRelease, Qt::Key_Return, false, 800);
    Send(w.secondField, QEvent::KeyPress, Qt::Key_Return, false, 900);
    EXPECT_EQ(w.pressedInSecond, 1) << "the next press";
}

// A key held in the window it went down in repeats there (Backspace in a
// field); one already down before the program heard it (pressed in another
// program) repeats nowhere.
TEST(KeysInUse, AKeyRepeatsInItsOwnWindowAndNowhereElse)
{
    TwoWindows w;
    w.secondField->setText("abcdef");
    w.second->show();
    Send(w.secondField, QEvent::KeyPress, Qt::Key_Backspace, false, 100);
    for (quint64 time : {700, 740, 780})
        Send(w.secondField, QEvent::KeyPress, Qt::Key_Backspace, true, time);
    EXPECT_EQ(w.secondField->text(), "ab");
    Send(w.secondField, QEvent::KeyRelease, Qt::Key_Backspace, false, 800);

    w.firstField->setText("abc");
    Send(w.firstField, QEvent::KeyPress, Qt::Key_Backspace, true, 900);
    EXPECT_EQ(w.firstField->text(), "abc");
}
