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
