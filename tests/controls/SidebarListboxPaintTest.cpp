#include "ListTestSupport.h"

#include "controls/ListGraphicsTVL.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

enum class RowState { Plain, Alternate, Selected, SelectedNoFocus, Header };

// Rows 0 and 1 plain, row 2 selected, row 3 a header row; empty texts, so
// only the backgrounds show at the sampled point.
std::unique_ptr<SidebarListbox> MakeStateList(qint64 style, const QPalette& palette)
{
    auto list = MakeShownList();
    list->setPalette(palette);
    list->SetBackgroundStyle(style);
    for (int i = 0; i < 3; ++i)
        list->AddRow(QString());
    list->AddRowSmartTVL(QString(), true);
    list->SetRowSelectedAt(2, true);
    return list;
}

int RowOf(RowState state)
{
    switch (state) {
    case RowState::Plain: return 0;
    case RowState::Alternate: return 1;
    case RowState::Selected:
    case RowState::SelectedNoFocus: return 2;
    case RowState::Header: return 3;
    }
    return 0;
}

const char* Name(RowState state)
{
    const char* names[] = {"plain", "alternate", "selected", "selected without focus", "header"};
    return names[int(state)];
}

struct Expected {
    qint64 style;
    // plain, alternate, selected, selected without focus, header
    QRgb light[5];
    QRgb dark[5];
};

// Light palette: base FFFFFF, alternate F4F5F5, highlight 2A62D0, inactive C8C8C8.
// Dark palette: base 1E1E1E, alternate 282828, highlight 3D5FA8, inactive 464646.
const Expected kTable[] = {
    {SidebarListbox::StyleDefault,
     {0xFFFFFF, 0xFFFFFF, 0x2A62D0, 0xC8C8C8, 0xFFFFFF},
     {0xFFFFFF, 0xFFFFFF, 0x3D5FA8, 0x464646, 0x1E1E1E}},
    {SidebarListbox::StyleStriped,
     {0xFFFFFF, 0xF4F5F5, 0x2A62D0, 0xC8C8C8, 0x999999},
     {0x1E1E1E, 0x282828, 0x3D5FA8, 0x464646, 0x444444}},
    {SidebarListbox::StyleSourcesList,
     {0xEBEDF2, 0xEBEDF2, 0xCBD0D9, 0xCBD0D9, 0xEBEDF2},
     {0x1E1E1E, 0x1E1E1E, 0x3D5FA8, 0x3D5FA8, 0x1E1E1E}},
    {SidebarListbox::StyleDark,
     {0x262626, 0x383838, 0x7E7E7E, 0x7E7E7E, 0x383838},
     {0x262626, 0x383838, 0x7E7E7E, 0x7E7E7E, 0x383838}},
    {SidebarListbox::StyleDuranium,
     {0x202630, 0x202630, 0x2654A3, 0x2654A3, 0x202630},
     {0x202630, 0x202630, 0x2654A3, 0x2654A3, 0x202630}},
    {SidebarListbox::StyleStripedVariant,
     {0x999999, 0x999999, 0x999999, 0x999999, 0x999999},
     {0x444444, 0x444444, 0x444444, 0x444444, 0x444444}},
    {SidebarListbox::StyleMessagesApp,
     {0xEFEFEF, 0xEFEFEF, 0xB1BACB, 0xB1BACB, 0xEFEFEF},
     {0x1E1E1E, 0x1E1E1E, 0x3D5FA8, 0x464646, 0x1E1E1E}},
    {SidebarListbox::StyleMinimalOrDark,
     {0xFFFFFF, 0xFFFFFF, 0x98AAC6, 0x98AAC6, 0xFFFFFF},
     {0x262626, 0x383838, 0x7E7E7E, 0x7E7E7E, 0x383838}},
    {SidebarListbox::StyleMinimalRounded,
     {0xF2F2F2, 0xFFFFFF, 0x2A62D0, 0xC8C8C8, 0xFFFFFF},
     {0xF2F2F2, 0xFFFFFF, 0x3D5FA8, 0x464646, 0xFFFFFF}},
    {42,
     {0xFFFFFF, 0xFFFFFF, 0x2A62D0, 0xC8C8C8, 0xFFFFFF},
     {0xFFFFFF, 0xFFFFFF, 0x3D5FA8, 0x464646, 0x1E1E1E}},
};

} // namespace

TEST(SidebarListboxPaint, RowBackgroundsByStyleStatePaletteAndScale)
{
    const RowState states[] = {RowState::Plain, RowState::Alternate, RowState::Selected, RowState::SelectedNoFocus,
                               RowState::Header};
    for (const Expected& expected : kTable) {
        for (bool dark : {false, true}) {
            auto list = MakeStateList(expected.style, dark ? DarkListPalette() : LightListPalette());
            for (int scale : {1, 2}) {
                for (RowState state : states) {
                    list->HasFocus = state != RowState::SelectedNoFocus;
                    const QImage image = RenderRows(*list, scale);
                    const QRgb want = (dark ? expected.dark : expected.light)[int(state)];
                    EXPECT_EQ(PixelAt(image, 100, RowOf(state) * 20 + 10), QColor(want))
                        << "style " << expected.style << (dark ? " dark" : " light") << " scale " << scale << " "
                        << Name(state);
                }
            }
        }
    }
}

TEST(SidebarListboxPaint, CheckboxRowPictureAndCountBoxAtEachScale)
{
    for (bool dark : {false, true}) {
        auto list = MakeShownList(200, 100);
        list->setPalette(dark ? DarkListPalette() : LightListPalette());
        list->InvertRowPicturesInDarkMode = true;
        list->AddRow(QString());
        list->SetCellHasCheckBoxTVL(0, 0, true);
        // A red 1x half and a blue 2x half show which half was drawn.
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        QImage blue(16, 16, QImage::Format_RGB32);
        blue.fill(QColor(0, 0, 255));
        list->SetRowPictureRetina(0, PictureTVL(red, blue));
        list->SetRowShowCount(0, true);
        list->SetRowCountBoxValue(0, QString("5"));
        const PictureTVL box = list->GetCheckboxImage(false);
        ASSERT_FALSE(box.IsEmpty());

        // Where the count box's fill shows: left of its text, on the row's middle line.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter measure(&scratch);
        ListGraphicsTVL g(measure, QRectF(0, 0, 1, 1));
        g.FontName = "SmallSystem";
        g.Bold = true;
        const int boxLeft = 200 - (int(g.TextWidth("5")) + 14 + 4);

        for (int scale : {1, 2}) {
            const QImage image = RenderRows(*list, scale);
            const std::string where = std::string(dark ? "dark" : "light") + " scale " + std::to_string(scale);
            // The picture follows the checkbox: indent 4, box width, 4.
            const int pictureLeft = 4 + box.WidthTVL() + 4;
            QColor picture = scale == 1 ? QColor(255, 0, 0) : QColor(0, 0, 255);
            if (dark)
                picture = QColor(255 - picture.red(), 255 - picture.green(), 255 - picture.blue());
            EXPECT_EQ(PixelAt(image, pictureLeft + 1, 7), picture) << where;
            EXPECT_EQ(PixelAt(image, pictureLeft + 7, 13), picture) << where;
            EXPECT_NE(PixelAt(image, pictureLeft + 9, 7), picture) << where;
            // The checkbox's own picture sits before it, in the half of the scale.
            const QImage& half = scale == 1 ? box.Pic : box.Pic2x;
            const int boxTop = (20 - box.HeightTVL()) / 2;
            const QColor expectedBox = QColor(half.pixel(half.width() / 2, half.height() / 2));
            ASSERT_EQ(qAlpha(half.pixel(half.width() / 2, half.height() / 2)), 255);
            EXPECT_EQ(QColor(image.pixel((4 + box.WidthTVL() / 2) * scale, (boxTop + box.HeightTVL() / 2) * scale)),
                      expectedBox)
                << where;
            // The count box is filled in the faintest label colour of the appearance.
            EXPECT_EQ(PixelAt(image, boxLeft + 4, 10), dark ? QColor(0x50, 0x50, 0x50) : QColor(0xA0, 0xA0, 0xA0))
                << where;
        }
    }
}

TEST(SidebarListboxPaint, ARowShowsTheFirstLineAndWhatFitsOfAHugeLine)
{
    auto list = MakeShownList(200, 60);
    list->setPalette(LightListPalette());
    list->SetBackgroundStyle(SidebarListbox::StyleStriped);
    list->SetCellTextFont("System");
    list->AddRow(QString());
    auto rendered = [&](const QString& text) {
        list->SetCellTextAt(0, 0, text);
        return RenderRows(*list, 1);
    };

    // A log entry with line ends shows its first line only.
    EXPECT_EQ(rendered("first line\nsecond line\r\nthird"), rendered("first line"));

    // A line of megabytes sits and ends like any line too long for its cell:
    // at the same baseline, shortened with an ellipsis (its end showing when
    // the column is right-aligned).
    const QString words = QString("word ").repeated(400);
    const QString huge = QString("word ").repeated(400000);
    for (qint64 alignment : {qint64(SidebarListbox::AlignLeft), qint64(SidebarListbox::AlignRight)}) {
        list->SetColumnAlignmentAt(0, alignment);
        EXPECT_EQ(rendered(huge + "end"), rendered(words + "end")) << "alignment " << alignment;
    }
}
