/*
 * Starts a decode under a path that does not exist, which works because the supplied function
 * makes the image itself. Starting the same path twice runs the function once, and taking the
 * result removes it, so a second take comes back empty.
 */
#include "ui/DecodeAhead.h"

#include <gtest/gtest.h>

TEST(DecodeAhead, AResultIsHandedOutOnceAndOnlyWhenStarted)
{
    EXPECT_FALSE(DecodeAhead::Take(QStringLiteral("/nowhere/never-started.png")));
    int decodes = 0;
    const auto decode = [&decodes](const QString&) {
        ++decodes;
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    };
    DecodeAhead::Start(QStringLiteral("/nowhere/picture.png"), decode);
    DecodeAhead::Start(QStringLiteral("/nowhere/picture.png"), decode); // already pending
    const auto first = DecodeAhead::Take(QStringLiteral("/nowhere/picture.png"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->image.size(), QSize(3, 2));
    EXPECT_EQ(decodes, 1);
    EXPECT_FALSE(DecodeAhead::Take(QStringLiteral("/nowhere/picture.png")));
}
