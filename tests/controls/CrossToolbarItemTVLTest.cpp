/*
 * Pins the values an item record holds after default construction and after each of the two
 * constructors with arguments: one takes a single picture, the other an optional normal picture
 * and an optional selected one.
 */
#include "ControlsTestSupport.h"
#include "controls/CrossToolbarItemTVL.h"

#include <gtest/gtest.h>

TEST(CrossToolbarItemTVLTest, EmptyRecordIsADisabledPushButtonWithoutPictures)
{
    const CrossToolbarItemTVL item;
    EXPECT_TRUE(item.Identifier.isEmpty());
    EXPECT_TRUE(item.Caption.isEmpty());
    EXPECT_EQ(item.Style, CrossToolbarItemTVL::StylePushButton);
    EXPECT_FALSE(item.Icon);
    EXPECT_FALSE(item.SelectedIcon);
    EXPECT_FALSE(item.Enabled);
    EXPECT_FALSE(item.Pressed);
    EXPECT_FALSE(item.Highlighted);
    EXPECT_FALSE(item.IconIsTemplate);
}

TEST(CrossToolbarItemTVLTest, ConstructorsStoreTheirArgumentsAndMakeTemplateIcons)
{
    // The template flag is not an argument here: it comes out true, while a default-constructed
    // record has it false.
    const CrossToolbarItemTVL plain(QStringLiteral("btnExport"), QStringLiteral("Save As..."), 7, SmallPicture(),
                                    CrossToolbarItemTVL::StyleToggleButton, true, true);
    EXPECT_EQ(plain.Identifier, QStringLiteral("btnExport"));
    EXPECT_EQ(plain.Caption, QStringLiteral("Save As..."));
    EXPECT_EQ(plain.Tag.toInt(), 7);
    EXPECT_TRUE(plain.Icon);
    EXPECT_FALSE(plain.SelectedIcon);
    EXPECT_EQ(plain.Style, CrossToolbarItemTVL::StyleToggleButton);
    EXPECT_TRUE(plain.Enabled);
    EXPECT_TRUE(plain.Pressed);
    EXPECT_TRUE(plain.IconIsTemplate);
    EXPECT_FALSE(plain.Highlighted);

    // Giving only the selected picture shows that the two are stored separately: Icon stays empty
    // and does not fall back to SelectedIcon, and the template flag is still set.
    const CrossToolbarItemTVL withSelected(QString(), QString(), {}, std::nullopt, SmallPicture(),
                                           CrossToolbarItemTVL::StyleFlexibleSpace, false, false);
    EXPECT_FALSE(withSelected.Icon);
    EXPECT_TRUE(withSelected.SelectedIcon);
    EXPECT_TRUE(withSelected.IconIsTemplate);
    EXPECT_FALSE(withSelected.Highlighted);
}
