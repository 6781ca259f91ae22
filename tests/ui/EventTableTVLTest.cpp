#include "support/EventTableRows.h"
#include "ui/ccMsgBox.h"
#include "ui/wndMsgBox.h"

// Each class answers for its own handlers only; the boxes without a hook of their
// own are asked for the one wndMsgBox handles.
TEST(EventTableTVL, TheMessageBoxClassesAnswerForTheirOwnHandlers)
{
    ccMsgBox panel;
    wndMsgBoxModal modal;
    wndMsgBoxSheet sheet;
    wndMsgBox modeless;
    const EventTableRow rows[] = {
        {"ccMsgBox", [&](const QString& e) { return panel.IsEventImplemented(e); }, "Opening", "OPENING", {"Resized"}},
        {"wndMsgBoxModal", [&](const QString& e) { return modal.IsEventImplemented(e); }, nullptr, nullptr,
         {"Activated", "Opening"}},
        {"wndMsgBoxSheet", [&](const QString& e) { return sheet.IsEventImplemented(e); }, nullptr, nullptr,
         {"Activated", "Opening"}},
        {"wndMsgBox", [&](const QString& e) { return modeless.IsEventImplemented(e); }, "Activated", "activated",
         {"Deactivated", "Opening"}},
    };
    for (const EventTableRow& row : rows)
        ExpectEventAnswers(row);
}
