/*
 * Checks the pure arithmetic of the message box layout: text heights, the window's top and an
 * optional usable screen area go into Compute, and part positions come out. No window is created,
 * so each case is plain numbers.
 */
#include "ui/MsgBoxLayout.h"

#include <gtest/gtest.h>

using namespace MsgBoxLayout;

TEST(MsgBoxLayout, PlacesPartsAndFitsTheDisplay)
{
    const QRect screen(0, 25, 1440, 875); // usable area: 25 .. 900
    const struct {
        const char* name;
        // Both structs are filled by position, so swapping two int members would still compile and
        // shift the meaning of every row.
        Input in;
        Result out;
    } cases[] = {
        {"one-line header, empty description: button under the icon",
         {true, 17, 0, 100, screen}, {true, 17, 40, 0, 91, 131}},
        {"one-line header and description", {true, 17, 14, 100, screen}, {true, 17, 40, 14, 91, 131}},
        {"no header: description takes its place", {false, 17, 14, 100, screen}, {false, 0, 15, 14, 91, 131}},
        {"tall description pushes the button down", {true, 34, 120, 100, screen}, {true, 34, 57, 120, 189, 229}},
        {"no display: wanted height without a limit", {true, 17, 5000, 100, std::nullopt},
         {true, 17, 40, 5000, 5052, 5092}},
        // cap = 900 - 100 - 40 - 20 - 40 = 700; the bottom lands 8 above the usable bottom.
        {"too tall for the display: description capped", {true, 17, 5000, 100, screen},
         {true, 17, 40, 700, 752, 792}},
        {"window near the bottom: never below one line", {true, 17, 5000, 890, screen},
         {true, 17, 40, kMinDescriptionHeight, 66, 106}},
        // A long text without a blank line is all header: the header is cut short
        // after the description, and its bottom too lands 8 above the usable bottom.
        {"header taller than the display: header capped", {true, 5000, 14, 100, screen},
         {true, 703, 726, 14, 752, 792}},
    };
    // In the uncapped rows with a header, the description starts 23 below it, the button 12 below
    // the description but not above 91, and the window ends 40 below the button's top: 34 + 23 =
    // 57, 57 + 120 + 12 = 189, 189 + 40 = 229.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Compute(c.in);
        EXPECT_EQ(r.headerVisible, c.out.headerVisible);
        if (c.in.hasHeader) {
            EXPECT_EQ(r.headerHeight, c.out.headerHeight);
        }
        EXPECT_EQ(r.descriptionTop, c.out.descriptionTop);
        EXPECT_EQ(r.descriptionHeight, c.out.descriptionHeight);
        EXPECT_EQ(r.buttonTop, c.out.buttonTop);
        EXPECT_EQ(r.windowHeight, c.out.windowHeight);
    }
    const Result capped = Compute({true, 17, 5000, 100, screen});
    EXPECT_EQ(100 + capped.windowHeight, 900 - 8);
}
