/*
 * Checks how the list styles, places and paints its contents. The style tests build a list with
 * one row of each kind, let it set up a throwaway graphics context for a row, and read colour,
 * weight and font back from that context and the shadow from the list. The other tests add up
 * indents, look at single pixels of a gradient and count paint events. The helpers rely on fixed
 * row numbers, so the rows must be added in the order of the enum.
 */
#include "ListTestSupport.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

// Outside lies past the three rows the helper adds, so a style can be asked for a row that does
// not exist. The fixed underlying type matches the row arguments, and the names convert without a
// cast.
enum Row : qint64 { Plain = 0, Selected = 1, Header = 2, Outside = 9 };

// Rows 0 plain, 1 selected, 2 header.
std::unique_ptr<SidebarListbox> MakeStyleList(qint64 style, bool dark, bool focused)
{
    auto list = MakeShownList();
    list->setPalette(dark ? DarkListPalette() : LightListPalette());
    list->SetBackgroundStyle(style);
    list->SetCellTextFont("System");
    list->AddRow(QString("plain"));
    list->AddRow(QString("selected"));
    // Added third so that it gets the index Header; its true makes it a header row.
    list->AddRowSmartTVL("header", true);
    list->SetRowSelectedAt(Selected, true);
    // Set by hand after everything else, so the case decides about the focus whatever state the
    // window is really in.
    list->HasFocus = focused;
    return list;
}

// The case table and StyleOf fill this by position, so a change in the order of the members has to
// be made there too.
struct Style {
    QColor colour;
    bool bold;
    QString font;
    double size;
    bool shadow;
};

// Nothing is drawn, but a painter needs a device, and a small image is enough. The shadow is a
// field of the list, so it is only valid for the row styled last.
Style StyleOf(SidebarListbox& list, qint64 row)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    ListGraphicsTVL g(painter, QRectF(0, 0, 10, 10));
    list.SetProperListTextStyle(g, row, 0);
    return {g.DrawingColor, g.Bold, g.FontName, g.FontSize, list.TextShadowEnabled};
}

class CountPaints : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget; true would swallow the very paint being
        // counted.
        return false;
    }
};

} // namespace

TEST(SidebarListboxTextStyle, ColourWeightAndFontByStyleRowAndAppearance)
{
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor black(0, 0, 0);
    const QColor duranium(0xD6, 0xE6, 0xFF);
    // Equal to black in value, but named apart to mark the cases that expect the colour of the
    // palette.
    const QColor lightText(0, 0, 0);       // the light palette's window text
    const QColor darkText(0xE6, 0xE6, 0xE6); // the dark palette's
    // In style 1 a selected row is white with the focus and black without it, and a plain row
    // turns from black to white when the palette is dark. The unfocused cases are there because
    // focus alone can change the colour.
    const struct {
        qint64 style;
        bool dark, focused;
        qint64 row;
        Style want;
    } cases[] = {
        {1, false, true, Plain, {black, false, "System", 0, false}},
        {1, false, true, Selected, {white, false, "System", 0, false}},
        {1, false, false, Selected, {black, false, "System", 0, false}},
        {1, false, true, Header, {white, true, "System", 0, false}},
        {1, false, true, Outside, {black, false, "System", 0, false}},
        {1, true, true, Plain, {white, false, "System", 0, false}},
        {6, false, true, Header, {black, false, "System", 0, false}},
        {6, false, false, Selected, {black, false, "System", 0, false}},
        {4, false, true, Outside, {duranium, false, "Helvetica Neue", 13, false}},
        {4, false, false, Selected, {duranium, false, "Helvetica Neue", 13, true}},
        {4, true, true, Header, {white, true, "System", 0, false}},
        {3, false, true, Header, {white, true, "System", 0, false}},
        {2, false, true, Header, {QColor(0x64, 0x64, 0x64), true, "SmallSystem", 11, false}},
        {2, false, true, Selected, {QColor(0x2F, 0x31, 0x34), false, "System", 0, false}},
        {2, false, true, Outside, {lightText, false, "System", 0, false}},
        {2, true, true, Header, {white, true, "System", 0, false}},
        {2, true, true, Plain, {darkText, false, "System", 0, false}},
        {7, false, true, Plain, {black, true, "Helvetica Neue", 14, true}},
        {7, true, true, Selected, {darkText, true, "Helvetica Neue", 14, false}},
        {0, true, false, Selected, {white, false, "System", 0, false}},
        {9, false, false, Selected, {black, false, "System", 0, false}},
    };
    for (const auto& c : cases) {
        // A new list for each case keeps fonts, flags and selection from carrying over to the
        // next.
        auto list = MakeStyleList(c.style, c.dark, c.focused);
        const Style got = StyleOf(*list, c.row);
        const std::string where = "style " + std::to_string(c.style) + (c.dark ? " dark" : " light") + " row " +
                                  std::to_string(c.row) + (c.focused ? " focused" : "");
        EXPECT_EQ(got.colour, c.want.colour) << where;
        EXPECT_EQ(got.bold, c.want.bold) << where;
        EXPECT_EQ(got.font, c.want.font) << where;
        EXPECT_EQ(got.size, c.want.size) << where;
        EXPECT_EQ(got.shadow, c.want.shadow) << where;
    }
}

TEST(SidebarListboxTextStyle, RowColourAndCellFlagsComeLast)
{
    auto list = MakeStyleList(3, false, true);
    list->SetRowTextColor(Plain, QColor(1, 2, 3));
    // The row's own colour has no effect until its switch is turned on, so the plain row is still
    // white.
    EXPECT_EQ(StyleOf(*list, Plain).colour, QColor(0xFF, 0xFF, 0xFF));
    list->SetUseAltRowTextColor(Plain, true);
    list->SetUseAltRowTextColor(Selected, true);
    // Here the switch comes before the colour, while the plain row got them the other way round,
    // so both orders are covered.
    list->SetUseAltRowTextColor(Header, true);
    list->SetRowTextColor(Header, QColor(4, 5, 6));
    EXPECT_EQ(StyleOf(*list, Plain).colour, QColor(1, 2, 3));
    EXPECT_EQ(StyleOf(*list, Header).colour, QColor(4, 5, 6));
    // This row has the switch but was never given a colour, so it keeps that of the style.
    EXPECT_EQ(StyleOf(*list, Selected).colour, QColor(0xFF, 0xFF, 0xFF));
    // A cell's bold turns bold on, never off.
    list->SetCellBoldAt(Plain, 0, true);
    EXPECT_TRUE(StyleOf(*list, Plain).bold);
    EXPECT_TRUE(StyleOf(*list, Header).bold);

    // Duranium's default size follows the small system font, in any letter case.
    list->SetBackgroundStyle(4);
    list->SetCellTextFont("smallsystem");
    EXPECT_EQ(StyleOf(*list, Plain).size, 11);
    // A size set explicitly replaces the default of 11, although the small system font stays.
    list->SetCellFontSize(12);
    EXPECT_EQ(StyleOf(*list, Plain).size, 12);
}

TEST(SidebarListboxTextStyle, IndentsPlaceCheckboxPictureAndText)
{
    auto list = MakeShownList(300, 200);
    list->SetColumnCount(3);
    list->AddRow(QStringList{"a", "b", "c"});
    list->AddRowSmartTVL("h", true);
    EXPECT_EQ(list->AbsoluteCellIndentTVL(0, 1), 4);
    // Row 5 does not exist, and the answer is 0 instead of a failure.
    EXPECT_EQ(list->AbsoluteCellIndentTVL(5, 0), 0);

    list->AllowExpandableRows = true;
    list->SetRowLevelTVL(0, 2);
    list->SetRowLevelTVL(1, 2);
    list->SetBackgroundStyle(2);
    // Both rows have level 2, so the extra 12 is what sets a normal row apart from a header in
    // this style. SkipDefaultIndent takes it away again.
    EXPECT_EQ(list->AbsoluteCellIndentTVL(0, 0), 20 + 24 + 12);
    EXPECT_EQ(list->AbsoluteCellIndentTVL(1, 0), 20 + 24);
    list->SkipDefaultIndent = true;
    EXPECT_EQ(list->AbsoluteCellIndentTVL(0, 0), 20 + 24);

    // The text starts after the checkbox and the row picture.
    list->SetCellHasCheckBoxTVL(0, 0, true);
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    list->SetRowPictureRetina(0, PictureTVL(picture, QImage()));
    // 44 is the indent checked just before. The checkbox adds 16 and a gap of 4, the picture its
    // width of 10 and another gap of 4, which makes 78.
    EXPECT_EQ(list->AbsoluteCellTextIndentTVL(0, 0), 44 + 16 + 4 + 10 + 4);
    list->SetColumnAlignmentAt(0, SidebarListbox::AlignRight);
    // With right alignment neither the level nor the checkbox or picture pushes the text; 4 is
    // left on each side.
    EXPECT_EQ(list->AbsoluteCellTextIndentTVL(0, 0), 4);
    EXPECT_EQ(list->AbsoluteCellTextRightIndentTVL(0, 0), 4);

    // The rounded style keeps room for the capsule ends of a selected row.
    SidebarListbox rounded;
    rounded.SetColumnCount(2);
    rounded.SetBackgroundStyle(9);
    rounded.SetDefaultRowHeight(22);
    rounded.AddRow(QStringList{"a", "b"});
    EXPECT_EQ(rounded.AbsoluteCellTextIndentTVL(0, 0), 4);
    // Selecting the row is the only change between the two checks, so the growth from 4 to 13
    // comes from the selection alone.
    rounded.SetSelectedRowIndex(0);
    EXPECT_EQ(rounded.AbsoluteCellTextIndentTVL(0, 0), 13);
    rounded.SetDefaultRowHeight(30);
    // On the right the room is kept in column 1, where the selected row ends, and not in column 0.
    EXPECT_EQ(rounded.AbsoluteCellTextRightIndentTVL(0, 1), 11);
    EXPECT_EQ(rounded.AbsoluteCellTextRightIndentTVL(0, 0), 0);
}

TEST(SidebarListboxTextStyle, GradientBlendsEveryRowThenDrawsItsTopLine)
{
    QImage image(6, 5, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends this painter before the pixels are read and before a second one
        // opens on the same image, as Qt allows one active painter for each device.
        QPainter painter(&image);
        ListGraphicsTVL g(painter, QRectF(0, 0, 6, 3));
        SidebarListbox::PaintGradient(g, QColor(1, 1, 1), QColor(30, 30, 30), QColor(60, 60, 60));
    }
    // Height 3: lines at 0 to 3; the context cuts off the one at 3.
    EXPECT_EQ(QColor(image.pixel(2, 0)), QColor(1, 1, 1));
    EXPECT_EQ(QColor(image.pixel(2, 1)), QColor(40, 40, 40));
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(50, 50, 50));
    EXPECT_EQ(QColor(image.pixel(2, 3)), QColor(Qt::white));

    // Nothing is drawn for a context of no height.
    QPainter painter(&image);
    ListGraphicsTVL empty(painter, QRectF(0, 4, 6, 0));
    SidebarListbox::PaintGradient(empty, QColor(1, 1, 1), QColor(30, 30, 30), QColor(60, 60, 60));
    empty.FillRoundRectangle(0, 0, 0, 5, 4, 4);
    EXPECT_EQ(QColor(image.pixel(2, 4)), QColor(Qt::white));
}

TEST(SidebarListboxTextStyle, PaintingRaisesTheScrollBarEventWithoutAskingForAnotherPaint)
{
    auto list = MakeShownList(120, 100);
    for (int i = 0; i < 30; ++i)
        list->AddRow(QString::number(i));
    list->SetScrollPosition(5);
    // Paints still waiting from the added rows and the scrolling are run first, so that they are
    // not counted.
    QApplication::processEvents();
    int updates = 0;
    list->OnUpdateScrollbar = [&] { ++updates; };
    CountPaints counter;
    list->viewport()->installEventFilter(&counter);
    // This paints at once. The two rounds of events after it give a paint requested by the scroll
    // bar event time to arrive, so a count of one shows that none was requested.
    list->viewport()->repaint();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(list->ScrollPosition(), 5);
    list->viewport()->removeEventFilter(&counter);
}
