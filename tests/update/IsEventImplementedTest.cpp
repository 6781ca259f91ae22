#include "UpdateTestSupport.h"

#include "support/EventTableRows.h"
#include "update/wndRate.h"
#include "update/wndVersionHistory.h"
#include "update/wndWebNotice.h"

namespace {

class IsEventImplementedTest : public UpdateTest {};

} // namespace

// Each window answers for its own handlers only. The rating prompt's Escape
// makes Not Now its cancel button and is no key event of the window; the
// release-notes window handles nothing.
TEST_F(IsEventImplementedTest, TheUpdateWindowsAnswerForTheirOwnHandlers)
{
    wndRate rate;
    wndVersionHistory history;
    wndWebNotice notice;
    const EventTableRow rows[] = {
        {"wndRate", [&](const QString& e) { return rate.IsEventImplemented(e); }, "Opening", "opening",
         {"Closing", "KeyDown"}},
        {"wndVersionHistory", [&](const QString& e) { return history.IsEventImplemented(e); }, nullptr, nullptr,
         {"Opening", "Closing", "Activated", "Resized"}},
        {"wndWebNotice", [&](const QString& e) { return notice.IsEventImplemented(e); }, "Closing", "OPENING",
         {"Activated", "Resized"}},
    };
    for (const EventTableRow& row : rows)
        ExpectEventAnswers(row);
}
