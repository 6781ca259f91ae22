/*
 * Checks that asking for the icon of a missing file gives nothing, or the caller's fallback
 * picture if one is passed.
 */
#include "core/CoreBasicUI.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace CoreBasicUI;

TEST(IconRetinaTVL, MissingFileGivesTheFallback)
{
    EXPECT_FALSE(IconRetinaTVL("/nonexistent/file", 16).has_value());
    const PictureTVL fallback(QImage(16, 16, QImage::Format_ARGB32), QImage(32, 32, QImage::Format_ARGB32));
    const auto pic = IconRetinaTVL("/nonexistent/file", 16, fallback);
    ASSERT_TRUE(pic.has_value());
    EXPECT_EQ(pic->Pic.size(), QSize(16, 16));
}
