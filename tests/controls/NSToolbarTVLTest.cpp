/*
 * Checks how NSToolbarTVL turns records into toolbar items: which identifiers it lists, how it
 * finds an item, and what caption and picture the item gets. Records come from a small factory and
 * go in through AddItemTVL together with a CrossToolbarTVL, whose Scaling picks the picture half
 * and which receives the clicks of ordinary items. The resulting items are read from xItems in the
 * order they were added. Pictures are told apart by pixel width alone, 8 or 16.
 */
#include "ControlsTestSupport.h"
#include "controls/CrossToolbarTVL.h"
#include "controls/NSToolbarTVL.h"

#include <QMainWindow>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Every record has the same small picture, no selected picture and Highlighted off unless a test
// changes it, so tests differ only in identifier, style and caption.
CrossToolbarItemPtr Record(const QString& identifier, int style, const QString& caption = {})
{
    return std::make_shared<CrossToolbarItemTVL>(identifier, caption, QVariant(), SmallPicture(), std::nullopt,
                                                 style, true, false);
}

// Pixel width of the item's image as it was made (8: 1x half, 16: 2x half).
int ImagePixelWidth(const QIcon& icon)
{
    // An icon without pictures has no sizes and gives 0, which matches neither expected width.
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        return 0;
    return icon.pixmap(sizes.first()).width();
}

} // namespace

TEST(NSToolbarTVLTest, EmptyToolbarKnowsNoItems)
{
    NSToolbarTVL toolbar(QStringLiteral("CF:Test"));
    EXPECT_TRUE(toolbar.AllowedItemIdentifiers().isEmpty());
    EXPECT_TRUE(toolbar.DefaultItemIdentifiers().isEmpty());
    EXPECT_TRUE(toolbar.SelectableItemIdentifiers().isEmpty());
    EXPECT_EQ(toolbar.ItemForItemIdentifier(QStringLiteral("btnGeneral")), nullptr);
}

TEST(NSToolbarTVLTest, IdentifierListsFollowTheRecordsInOrder)
{
    // Records with an empty identifier are spaces, and the toolbar lists them under its own
    // constants: style 6 as the flexible space, style 1 as the fixed one.
    CrossToolbarTVL control;
    NSToolbarTVL toolbar(QStringLiteral("CF:Test"));
    for (const CrossToolbarItemPtr& record :
         {Record({}, 6), Record(QStringLiteral("btnGeneral"), 2), Record(QStringLiteral("btnUpdates"), 2),
          Record(QStringLiteral("btnDebug"), 2), Record(QStringLiteral("btnPush"), 0), Record({}, 1),
          Record({}, 6)})
        toolbar.AddItemTVL(control, *record);

    const QString flex = NSToolbarTVL::kFlexibleSpaceItemIdentifier;
    const QString space = NSToolbarTVL::kSpaceItemIdentifier;
    // Repeats are kept: the flexible space is listed both first and last.
    const QStringList all = {flex, "btnGeneral", "btnUpdates", "btnDebug", "btnPush", space, flex};
    EXPECT_EQ(toolbar.AllowedItemIdentifiers(), all);
    EXPECT_EQ(toolbar.DefaultItemIdentifiers(), all);
    // Only the style 2 records are selectable; "btnPush" has style 0 and is left out, as are the
    // spaces.
    EXPECT_EQ(toolbar.SelectableItemIdentifiers(), QStringList({"btnGeneral", "btnUpdates", "btnDebug"}));
    // Spaces report no click and have no caption.
    EXPECT_EQ(toolbar.xItems.first()->ButtonInterface, nullptr);
    EXPECT_EQ(toolbar.xItems.at(1)->ButtonInterface, &control);
}

TEST(NSToolbarTVLTest, LookupIgnoresCaseAndFindsTheFirstItem)
{
    CrossToolbarTVL control;
    NSToolbarTVL toolbar(QStringLiteral("CF:Test"));
    // The identifiers differ in case only, so the captions are what shows which item was found.
    toolbar.AddItemTVL(control, *Record(QStringLiteral("btnExport"), 0, QStringLiteral("first")));
    toolbar.AddItemTVL(control, *Record(QStringLiteral("BTNEXPORT"), 0, QStringLiteral("second")));
    for (const QString& name : {QStringLiteral("btnExport"), QStringLiteral("BTNEXPORT"), QStringLiteral("btnexport")}) {
        ASSERT_NE(toolbar.ItemForItemIdentifier(name), nullptr);
        EXPECT_EQ(toolbar.ItemForItemIdentifier(name)->Label(), QStringLiteral("first"));
    }
}

TEST(NSToolbarTVLTest, CaptionsReachTheButtonsWhole)
{
    QMainWindow window;
    CrossToolbarTVL control(&window);
    auto* toolbar = new NSToolbarTVL(QStringLiteral("CF:Test"));
    // The main window takes ownership of the toolbar here, so the test does not delete it.
    window.addToolBar(toolbar);
    toolbar->SetDisplayMode(1);
    // The caption doubles as the identifier, so the loop below can compare each item's texts with
    // its own identifier.
    for (const QString& caption : {QStringLiteral("Save As..."), QStringLiteral("Fish & Chips")})
        toolbar->AddItemTVL(control, *Record(caption, 0, caption));

    for (NSToolbarItemTVL* item : toolbar->xItems) {
        EXPECT_EQ(item->Label(), item->ItemIdentifier());
        EXPECT_EQ(item->PaletteLabel, item->ItemIdentifier());
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(item));
        ASSERT_NE(button, nullptr);
        // "&&" is what a tool button draws as one ampersand.
        EXPECT_EQ(button->text(), QString(item->ItemIdentifier()).replace("&", "&&"));
    }
}

TEST(NSToolbarTVLTest, PictureHalvesFollowTheScale)
{
    CrossToolbarTVL control;
    NSToolbarTVL toolbar(QStringLiteral("CF:Test"));
    // One record serves the whole test and is changed on the way, so the order of the steps
    // matters.
    CrossToolbarItemPtr record = Record(QStringLiteral("btnA"), 0);
    record->SelectedIcon = SmallPicture(Qt::blue);

    control.Scaling = 3; // only exactly 2 takes the 2x half when the item is made
    toolbar.AddItemTVL(control, *record);
    control.Scaling = 2;
    toolbar.AddItemTVL(control, *record);
    EXPECT_EQ(ImagePixelWidth(toolbar.xItems.at(0)->Image()), 8);
    EXPECT_EQ(ImagePixelWidth(toolbar.xItems.at(1)->Image()), 16);
    // At scale 3 this call takes the 2x half, while an item added at the same scale got the 1x
    // half above.
    EXPECT_EQ(ImagePixelWidth(NSToolbarTVL::CreateImageTVL(3, *record)), 16);
    EXPECT_EQ(ImagePixelWidth(NSToolbarTVL::CreateImageTVL(1, *record)), 8);

    // A highlighted record without Icon shows no image when made, but its
    // selected icon once redrawn.
    record->Icon.reset();
    // With Icon gone, the blue SelectedIcon is the only picture left for the highlighted record to
    // show.
    record->Highlighted = true;
    control.Scaling = 1;
    toolbar.AddItemTVL(control, *record);
    // Index 2 is the item just added, after those made at scales 3 and 2.
    EXPECT_TRUE(toolbar.xItems.at(2)->Image().isNull());
    EXPECT_FALSE(NSToolbarTVL::CreateImageTVL(1, *record).isNull());
}
