/*
 * Checks a combo box popup through its public calls: row texts, tags, icons, selection and event
 * names. Each test fills its own popup and reads the result back, so no state passes between
 * tests. Icons are told apart by solid colours: a picture holds a 16-pixel and a 32-pixel image in
 * different colours, and the colour at the centre of the drawn icon shows which one was used.
 */
#include "ControlsTestSupport.h"

#include "controls/PopupMenuTVL.h"

#include <gtest/gtest.h>

namespace {

QImage Solid(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The colour the row's icon shows at 16 points on a display of this ratio.
QColor IconColour(const PopupMenuTVL& popup, int row, double ratio)
{
    // The pixmap's width and height count device pixels, so halving them finds the centre at
    // either ratio: 8 for a 16-pixel pixmap, 16 for a 32-pixel one.
    const QPixmap shown = popup.itemIcon(row).pixmap(QSize(16, 16), ratio);
    return shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2);
}

} // namespace

TEST(PopupMenuTVL, RowTextsShowAsWritten)
{
    PopupMenuTVL popup;
    for (const QString text : {"A & B", "C && D", "plain"})
        popup.AddRow(text);
    // Inserted through the combo box's own call rather than AddRow, this text must read back
    // unchanged too; it moves the earlier rows down by one.
    popup.insertItem(0, QStringLiteral("E & F"));
    EXPECT_EQ(popup.RowTextAt(0), QStringLiteral("E & F"));
    EXPECT_EQ(popup.RowTextAt(1), QStringLiteral("A & B"));
    EXPECT_EQ(popup.RowTextAt(2), QStringLiteral("C && D"));
    popup.SetSelectedRowIndex(1);
    EXPECT_EQ(popup.currentText(), QStringLiteral("A & B"));
}

TEST(PopupMenuTVL, RowsWithTagsAndIconsOfTheScale)
{
    const PictureTVL icon(Solid(16, Qt::red), Solid(32, Qt::blue));
    // The scale is set before the rows are added, on a new popup each time. At scale 1 the icon
    // stays red even when drawn at ratio 2.
    for (const auto& [scale, colour] : {std::pair{2.0, QColor(Qt::blue)}, std::pair{1.0, QColor(Qt::red)}}) {
        PopupMenuTVL popup;
        popup.SetScaleFactorForTests(scale);
        popup.AddRowWithTagTVL(QStringLiteral("none"), 7);
        popup.AddRowWithTagTVL(QStringLiteral("icon"), QStringLiteral("x"), icon);
        EXPECT_TRUE(popup.itemIcon(0).isNull());
        EXPECT_EQ(popup.RowTagAt(0), QVariant(7));
        EXPECT_EQ(popup.RowTagAt(1), QVariant(QStringLiteral("x")));
        // The pixels are those of the picture chosen for the scale, whatever the
        // display later asks for.
        EXPECT_EQ(IconColour(popup, 1, 2.0), colour) << scale;
    }
}

TEST(PopupMenuTVL, IconSetterSizesToSixteenPointsAndChecksTheIndex)
{
    PopupMenuTVL popup;
    popup.AddRow(QStringLiteral("a"));
    popup.PopMenuIconTVL(0, QIcon(QPixmap::fromImage(Solid(48, Qt::green))));
    // One 48-pixel source yields both a 16-pixel and a 32-pixel version, for ratios 1 and 2.
    EXPECT_EQ(popup.itemIcon(0).availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    EXPECT_EQ(IconColour(popup, 0, 1.0), QColor(Qt::green));
    // The low 32 bits of 1 << 40 are zero, so an index cut down to int before the range check
    // would reach row 0 and turn it red.
    for (qint64 index : {qint64(-1), qint64(1), qint64(1) << 40})
        popup.PopMenuIconTVL(index, QIcon(QPixmap::fromImage(Solid(16, Qt::red)))); // no row: nothing
    EXPECT_EQ(IconColour(popup, 0, 1.0), QColor(Qt::green));
    popup.PopMenuIconTVL(0, PictureTVL(Solid(16, Qt::red), Solid(32, Qt::blue)));
    EXPECT_EQ(IconColour(popup, 0, 1.0), QColor(Qt::red));
    EXPECT_EQ(IconColour(popup, 0, 2.0), QColor(Qt::blue));
}

TEST(PopupMenuTVL, SelectionByTagTextAndFallback)
{
    // With byTag the value is sought among the tags, otherwise among the row texts. The fallback
    // is a second tag to seek when fallbackIsValue is set, otherwise a row index: fallback 1 as a
    // value picks row 0, whose tag is 1.
    struct Case {
        const char* what;
        QVariant value;
        bool byTag;
        QVariant fallback;
        bool fallbackIsValue;
        int expected;
    };
    // Rows: 0 "One" tag 1, 1 "Two" tag 2, 2 "two" tag 2, 3 "Null" no tag, 4 "Word" tag "abc".
    const Case cases[] = {
        {"numeric tag", 2, true, -2, false, 1},
        {"text of a number against a numeric tag", QStringLiteral("2"), true, -2, false, 1},
        {"text ignores case, lowest index wins", QStringLiteral("TWO"), false, -2, false, 1},
        {"text tag by variant comparison", QStringLiteral("ABC"), true, -2, false, 4},
        {"null tag passed over in the first search", QVariant(), true, -2, false, -1},
        {"null tag compared in the fallback search", 99, true, QVariant(), true, 3},
        {"fallback by value", 99, true, 1, true, 0},
        {"fallback text tag", 99, true, QStringLiteral("ABC"), true, 4},
        {"fallback value without a match", 99, true, 98, true, -1},
        // The first search reads "abc" as 0 against a number; the fallback compares
        // numbers only when both sides are numbers, so neither "abc" nor no tag is 0.
        {"a number against a text tag", 0, true, -2, false, 4},
        {"fallback numbers only against numbers", 99, true, 0, true, -1},
        {"fallback index -2", QStringLiteral("none"), false, -2, false, -1},
        {"fallback index 0", QStringLiteral("none"), false, 0, false, 0},
        {"fallback index beyond the rows", QStringLiteral("none"), false, 9, false, -1},
    };
    for (const Case& c : cases) {
        PopupMenuTVL popup;
        popup.AddRowWithTagTVL(QStringLiteral("One"), 1);
        popup.AddRowWithTagTVL(QStringLiteral("Two"), 2);
        popup.AddRowWithTagTVL(QStringLiteral("two"), 2);
        popup.AddRowWithTagTVL(QStringLiteral("Null"), QVariant());
        popup.AddRowWithTagTVL(QStringLiteral("Word"), QStringLiteral("abc"));
        // No case expects row 2, so a call that left the selection alone would fail every case.
        popup.SetSelectedRowIndex(2); // never kept when nothing matches
        popup.SetPopupSelectionTVL(c.value, c.byTag, c.fallback, c.fallbackIsValue);
        EXPECT_EQ(popup.SelectedRowIndex(), c.expected) << c.what;
    }

    PopupMenuTVL empty;
    empty.SetPopupSelectionTVL(1, true, -2, false);
    EXPECT_EQ(empty.SelectedRowIndex(), -1);
}

TEST(PopupMenuTVL, SelectionChangedCountsAsImplementedWhenConnected)
{
    PopupMenuTVL popup;
    EXPECT_FALSE(popup.IsEventImplemented(QStringLiteral("SelectionChanged")));
    // The connection alone makes the event count as implemented; the slot does nothing and the
    // signal is never awaited. The next check also shows that the event name is matched without
    // regard to case.
    QObject::connect(&popup, &QComboBox::currentIndexChanged, [] {});
    EXPECT_TRUE(popup.IsEventImplemented(QStringLiteral("selectionchanged")));
    EXPECT_FALSE(popup.IsEventImplemented(QStringLiteral("Nothing")));
}
