#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// One row of a room's IsEventImplemented table: a class and how to ask it, an
// event it handles, a handled event named in another letter case, and events it
// leaves alone.
struct EventTableRow
{
    const char* name;
    std::function<bool(const QString&)> isEventImplemented;
    const char* handled; // nullptr: the class handles no event
    const char* otherCase;
    std::vector<const char*> unhandled;
};

inline void ExpectEventAnswers(const EventTableRow& row)
{
    if (row.handled) {
        EXPECT_TRUE(row.isEventImplemented(QLatin1String(row.handled))) << row.name << " " << row.handled;
        EXPECT_TRUE(row.isEventImplemented(QLatin1String(row.otherCase))) << row.name << " " << row.otherCase;
    }
    for (const char* event : row.unhandled)
        EXPECT_FALSE(row.isEventImplemented(QLatin1String(event))) << row.name << " " << event;
    EXPECT_FALSE(row.isEventImplemented(QString())) << row.name;
}
