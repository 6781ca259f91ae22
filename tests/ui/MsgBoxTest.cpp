/*
 * Covers the text side of message boxes without opening one: how a text is split into header and
 * description, and how an installed interceptor receives the text instead.
 */
#include "core/CoreBasicUI.h"

#include <gtest/gtest.h>

using namespace CoreBasicUI;

TEST(MsgBoxText, SplitsAtTheFirstBlankLine)
{
    // Only the first blank line splits, so later ones stay in the description; CR LF and lone CR
    // count as line ends too.
    const struct {
        const char* text;
        bool replaceQuotes;
        const char* header;
        const char* description;
    } cases[] = {
        {"Cannot check for updates without an internet connection.\n\nPlease connect to the internet and try again.",
         false, "Cannot check for updates without an internet connection.",
         "Please connect to the internet and try again."},
        {"Only a header", false, "Only a header", ""},
        {"\n\nOnly a description", false, "", "Only a description"},
        {"Header\n\nDetail 1\n\nDetail 2", false, "Header", "Detail 1\n\nDetail 2"},
        {"Header\r\n\r\nDetail", false, "Header", "Detail"},
        {"Header\r\rDetail", false, "Header", "Detail"},
        {"Line one\nline two", false, "Line one\nline two", ""},
        {"It's 'quoted'", true, "It\"s \"quoted\"", ""},
        {"It's", false, "It's", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const MsgBoxText parts = SplitMsgBoxText(QString::fromUtf8(c.text), c.replaceQuotes);
        EXPECT_EQ(parts.header, QString::fromUtf8(c.header));
        EXPECT_EQ(parts.description, QString::fromUtf8(c.description));
    }
}

TEST(MsgBox, InterceptorTakesTheTextAndShowsNothing)
{
    QStringList seen;
    // The lambda holds a reference to the local list, so it must be removed before the test
    // returns. The list is read without running an event loop, so the call has to be synchronous,
    // and the text arrives unsplit.
    SetMsgBoxInterceptor([&](const QString& text) { seen << text; });
    MsgBoxTVL("Header\n\nDetail");
    MsgBoxTVL("Modeless", false, false);
    SetMsgBoxInterceptor({});
    EXPECT_EQ(seen, (QStringList{"Header\n\nDetail", "Modeless"}));
}
