#include "controls/AlertCanvas.h"
#include "controls/TexturedButtonTVL.h"
#include "controls/UtilityButtonBar.h"
#include "support/EventTableRows.h"

#include <QObject>
#include <QPainter>

// A control answers True for an event the placing window handles: a connected
// signal or a set hook. It answers False for an event the window has not taken
// up, and for one the control keeps to itself even with the hook set.
TEST(EventQueryTVL, TheDrawnControlsAnswerForWhatTheWindowHandles)
{
    QObject window;
    TexturedButtonTVL button;
    QObject::connect(&button, &TexturedButtonTVL::Action, &window, [] {});
    button.OnMouseEnter = [] {};
    button.OnMouseDown = [](int, int) { return true; }; // never called: the button keeps it

    AlertCanvas alert;
    alert.OnMouseDown = [](int, int) { return true; };
    alert.OnMouseMove = [](int, int) {};
    alert.OnPaint = [](QPainter&) {}; // never called: the canvas paints itself

    UtilityButtonBar segment;
    QObject::connect(&segment, &UtilityButtonBar::RequestNewPosition, &window, [] {});
    segment.OnProvideIcons = [] { return PictureTVL(); };
    segment.OnPaint = [](QPainter&) {};

    const EventTableRow rows[] = {
        {"TexturedButtonTVL", [&](const QString& e) { return button.IsEventImplemented(e); }, "Action", "mouseenter",
         {"Opening", "MouseDown"}},
        {"AlertCanvas", [&](const QString& e) { return alert.IsEventImplemented(e); }, "MouseDown", "MOUSEMOVE",
         {"MouseUp", "Paint"}},
        {"UtilityButtonBar", [&](const QString& e) { return segment.IsEventImplemented(e); }, "RequestNewPosition",
         "provideicons", {"Action", "Paint"}},
    };
    for (const EventTableRow& row : rows)
        ExpectEventAnswers(row);
}
