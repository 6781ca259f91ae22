/*
 * Runs a table of texts and value lists through LocalizeTVL and compares each answer with the
 * expected text; a marker such as ^1 with no value at that index must come back exactly as
 * written.
 */
#include "util/GlobalLocalization.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalLocalization, PlaceholdersAreFilledInOnePass)
{
    using GlobalLocalization::LocalizeTVL;
    struct Case {
        const char* text;
        QStringList values;
        const char* expected;
    } cases[] = {
        {"Version ^0", {"3.3"}, "Version 3.3"},
        {"^0 and ^0", {"a"}, "a and a"},
        {"^0 ^1", {"a"}, "a ^1"},
        {"You have been using ^0 for ^1 days.", {"Zorvath II", "12"}, "You have been using Zorvath II for 12 days."},
        // A value is never scanned again, whatever it holds.
        {"^0 ^1", {"^1", "b"}, "^1 b"},
        // "^1" is not the start of "^10"; "^01" names no value.
        {"^10 ^1 ^01", {"a", "b"}, "^10 b ^01"},
        {"^10", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"100^ ^x ^", {"a"}, "100^ ^x ^"},
        {"Last Checked: ^0", {}, "Last Checked: ^0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalizeTVL(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.expected)) << c.text;
    // Leaving out the value list must act like passing an empty one, so the marker survives.
    EXPECT_EQ(LocalizeTVL("^0"), "^0");
}

} // namespace
