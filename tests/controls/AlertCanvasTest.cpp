/*
 * Checks a small alert canvas in a window and as rendered images: its first showing brings it to
 * 16 by 16, drawing puts the icon for the current scale unstretched at the top left, and mouse
 * events reach the handler without altering the size.
 */
#include "ControlsTestSupport.h"

#include "controls/AlertCanvas.h"
#include "ui/InterfacePictures.h"

#include <gtest/gtest.h>

TEST(AlertCanvas, OpensAtSixteenPointsAndAResizeLaterStands)
{
    QWidget window;
    auto* alert = new AlertCanvas(&window);
    alert->setGeometry(4, 4, 32, 20);
    window.show();
    EXPECT_EQ(alert->size(), QSize(16, 16));
    alert->resize(40, 40);
    // Hiding and showing again must not repeat the sizing done at the first show.
    alert->hide();
    alert->show();
    EXPECT_EQ(alert->size(), QSize(40, 40));
}

TEST(AlertCanvas, DrawsTheIconOfTheScaleAtTheTopLeft)
{
    const QImage icon1x = picModernAlert16px().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage icon2x = picModernAlert16px2x().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(icon1x.size(), QSize(16, 16));
    ASSERT_EQ(icon2x.size(), QSize(32, 32));

    AlertCanvas alert;
    alert.EnsureOpened();
    alert.resize(20, 20); // a larger canvas: the icon is neither stretched nor centred
    for (int scale : {1, 2}) {
        alert.SetScaleFactorForTests(scale);
        const QImage shot = RenderAt(alert, scale);
        const QImage& expected = scale == 1 ? icon1x : icon2x;
        EXPECT_EQ(shot.copy(0, 0, 16 * scale, 16 * scale), expected) << "scale " << scale;
        // At scale 2 the icon covers pixels 0 to 31 and this sample lies at 36, beyond the icon
        // but still on the canvas, so it must stay transparent.
        EXPECT_EQ(shot.pixelColor(18 * scale, 18 * scale).alpha(), 0) << "scale " << scale;
    }
}

TEST(AlertCanvas, ClicksReachTheWindowAndChangeNothing)
{
    AlertCanvas alert;
    alert.resize(16, 16);
    int downs = 0;
    alert.OnMouseDown = [&](int x, int y) {
        ++downs;
        return x == 3 && y == 4;
    };
    alert.Event_MouseDown(3, 4);
    alert.Event_MouseUp(3, 4);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(alert.size(), QSize(16, 16));
}
