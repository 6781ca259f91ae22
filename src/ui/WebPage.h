#pragma once

#include <QUrl>

#include <functional>

namespace CoreBasicUI {

// Opens the address in the user's web browser (a mail link in the e-mail
// program), or hands it to the application's seam when it has one. When none
// could be opened, a box says so and gives the address, for the user to open
// it (or write to it) themselves: every link and web command of the program
// comes here, so none of them can fail without a word. `done`, when given,
// learns whether the page opened: at once through the seam, otherwise later,
// from the event loop, before the box shows.
void OpenWebPage(const QUrl& url, std::function<void(bool opened)> done = {});

} // namespace CoreBasicUI
