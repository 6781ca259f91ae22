#pragma once

#include <QString>

#include <functional>

class ccMsgBox;
class WindowTVL;

// The message box. The file helpers and the HTML viewer report their problems
// with it too, so it is a window of ui/ rather than a core service.
namespace CoreBasicUI {

// Shows `text` (a header, a blank line, then a description) in a message box
// with one OK button. Modal boxes return when the user has closed them.
void MsgBoxTVL(const QString& text, bool replaceQuotes = false, bool modal = true, bool sheet = false,
               WindowTVL* parent = nullptr);

// Test seam: while set, MsgBoxTVL hands the text to the interceptor and shows
// nothing. Pass an empty function to show real boxes again.
void SetMsgBoxInterceptor(std::function<void(const QString& text)> interceptor);

// A message split as the boxes show it: the header is everything before the
// first blank line, the description everything after it (later blank lines
// kept). Line ends are normalised to "\n" first; with `replaceQuotes` every
// apostrophe becomes a double quote.
struct MsgBoxText {
    QString header;
    QString description;
};
MsgBoxText SplitMsgBoxText(const QString& text, bool replaceQuotes);

// Fills the panel of a message-box window with the text and fits the box to
// it (and to its display). MsgBoxTVL calls it before showing the box.
void MsgBoxTVL_Setup(ccMsgBox* panel, const QString& text, bool replaceQuotes);

} // namespace CoreBasicUI
