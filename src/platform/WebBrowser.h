#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The desktop's web browser. Qt's own way to open an address cannot tell
// whether a browser took it: it only reports whether it could start a helper,
// which then may find no browser at all.
namespace WebBrowser {

// What became of one address.
struct Outcome {
    bool opened = false;
    // Why it was not opened, for the debug log; empty when it was.
    QString problem;
};

// Hands the address to the desktop's opener, `xdg-open <address>`, or
// `gio open <address>` where xdg-open is not installed: a program and an
// argument list, never a shell. `done` gets the outcome later, from the event
// loop, never before Open returns: opened when the opener ended with success,
// or when it still runs after a while (some openers wait, in front, for the
// browser they started to close).
void Open(const QUrl& url, std::function<void(const Outcome&)> done);

// Test seam: how long an opener that has not ended yet is waited for before
// the page counts as opened (milliseconds; 0 restores the default).
void SetStillRunningAfterForTests(int milliseconds);

} // namespace WebBrowser
