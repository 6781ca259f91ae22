/*
 * Counts the change signal while the box is set by code, by a click and from inside its own
 * handler. Each setter call reports once even if the value stays the same, so a handler that sets
 * the box again needs its own stop.
 */
#include "support/QStringPrinter.h"

#include "ui/CheckboxTVL.h"

#include <gtest/gtest.h>

TEST(CheckboxTVL, EverySetterRaisesValueChangedExactlyOnce)
{
    CheckboxTVL box;
    int changes = 0;
    QObject::connect(&box, &CheckboxTVL::ValueChanged, [&] { ++changes; });

    box.SetValue(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(box.Value());
    box.SetValue(true); // unchanged, still reported once
    EXPECT_EQ(changes, 2);
    box.SetIndeterminate();
    EXPECT_EQ(changes, 3);
    // State 2 is the indeterminate one, and Value() reads false for it.
    EXPECT_EQ(box.State(), 2);
    EXPECT_FALSE(box.Value());
    box.SetState(0);
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(box.ActionPaused());
}

TEST(CheckboxTVL, AClickRaisesOnceAndLeavesIndeterminateForChecked)
{
    CheckboxTVL box;
    int changes = 0;
    QObject::connect(&box, &CheckboxTVL::ValueChanged, [&] { ++changes; });
    box.click();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(box.Value());
    box.SetIndeterminate();
    // Setting the indeterminate state raised the signal too, so the count restarts before the
    // click.
    changes = 0;
    box.click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.State(), 1);
}

TEST(CheckboxTVL, AHandlerThatSetsTheSameBoxCausesOneNestedChange)
{
    CheckboxTVL box;
    int changes = 0;
    QObject::connect(&box, &CheckboxTVL::ValueChanged, [&] {
        // Without this test the handler would call itself forever, because setting an unchanged
        // value also raises the signal.
        if (++changes == 1)
            box.SetValue(false);
    });
    box.SetValue(true);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(box.Value());
    EXPECT_FALSE(box.ActionPaused());
}
