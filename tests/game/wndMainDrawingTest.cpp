/*
 * Checks what the game window paints by reading single pixels of its scene, toolbar and health
 * buffers. A test writes plain coloured pictures into its own resources, sets the scene and saved
 * state on the window, calls a redraw and looks at the colours that come out. Missing pictures end
 * up in the captured messages, so an empty list proves that all that was needed was found. Most
 * tests draw at scale 1 into Pic; the later ones change the scale and read Pic2x, or render the
 * frame widget itself.
 */
#include "game/SavedGame.h"
#include "game/ScenePictureCache.h"
#include "game/data/SceneLayout.h"
#include "game/wndMain.h"

#include "GameFakes.h"
#include "GameTestResources.h"

#include <gtest/gtest.h>

namespace {

const QSize kScene(587, 383);

class DrawingTest : public ::testing::Test {
protected:
    DrawingTest()
    {
        // The cache is shared by the whole process, and several tests use the same file names with
        // other colours, so pictures of an earlier test must not carry over.
        ScenePictureCache::Clear();
        // The toolbar is drawn over picture 5. Without it each toolbar redraw would add a message
        // and upset the tests that count them.
        res.Picture("imgSceneID5.png", {640, 62}, QColor(50, 50, 50));
        w.SetScaleFactorForTests(1.0);
    }
    QColor SceneAt(int x, int y) const { return w.CurrentPicture->Pic.pixelColor(x, y); }
    QColor ToolbarAt(int x, int y) const { return w.CurrentToolbar->Pic.pixelColor(x, y); }

    // Members are built in this order and destroyed in reverse, so the resources and fakes are
    // there before the window and outlive it.
    GameTestResources res;
    GameFakes fakes;
    wndMain w;
};

TEST_F(DrawingTest, CompassDirectionFollowsTheLastTwoDigits)
{
    // File names write a minus sign as an underscore: scene -21001 is read from
    // imgSceneID_21001.png.
    for (qint64 id : {2, 3, -21001, 21202, 1003, 1004, 13011})
        res.Picture(QString("imgSceneID%1.png").arg(id).replace('-', '_'), kScene, Qt::gray);
    res.Picture("imgSceneID101.png", kScene, Qt::transparent);  // the hammer at 1004
    struct Case {
        qint64 scene;
        const char* before;
        const char* after;
    };
    // The endings 01, 02, 03 and 04 mean North, East, South and West, whatever the sign of the
    // scene id. Scenes 2, 3 and 13011 have none of these endings, so the direction from before
    // stays.
    const Case cases[] = {
        {2, "", ""},           {3, "West", "West"},    {-21001, "", "North"},
        {21202, "", "East"},   {1003, "", "South"},    {1004, "", "West"},
        {13011, "East", "East"},
    };
    for (const Case& c : cases) {
        w.CompassDir = c.before;
        w.SceneID = c.scene;
        w.RedrawGame();
        EXPECT_EQ(w.CompassDir, c.after) << c.scene;
    }
    EXPECT_TRUE(res.messages.isEmpty()) << res.messages.join("|").toStdString();
}

TEST_F(DrawingTest, NeedlePointsToNorthAsThePlayerSeesIt)
{
    // At scale 1 the needle's far ends: up for North, left for East, down for
    // South, right for West; the disc centre is around 610, 31.
    struct Case {
        const char* dir;
        QPoint tip;
        QPoint opposite;
    };
    const Case cases[] = {
        {"North", {610, 10}, {610, 50}},
        {"East", {590, 31}, {630, 31}},
        {"South", {610, 50}, {610, 10}},
        {"West", {630, 30}, {590, 30}},
    };
    const QColor needle(200, 0, 0);
    for (const Case& c : cases) {
        w.CompassDir = c.dir;
        w.RedrawToolbar();
        EXPECT_EQ(ToolbarAt(c.tip.x(), c.tip.y()), needle) << c.dir;
        // Checking the far side as well makes sure that the needle has a direction and is not a
        // line across the whole disc.
        EXPECT_NE(ToolbarAt(c.opposite.x(), c.opposite.y()), needle) << c.dir;
    }
    w.CompassDir.clear();
    w.RedrawToolbar();
    EXPECT_EQ(ToolbarAt(610, 20), QColor(0, 0, 0)) << "no needle without a direction";
}

TEST_F(DrawingTest, SceneRedirectsChangeTheSceneForGood)
{
    res.Picture("imgSceneID_1002.png", kScene, Qt::red);
    res.Picture("imgSceneID_1202.png", kScene, Qt::blue);
    w.SceneID = -1002;
    w.RedrawGame();
    EXPECT_EQ(w.SceneID, -1002);
    EXPECT_EQ(SceneAt(10, 10), QColor(Qt::red));
    // The same scene is drawn again, now with the flag. The redraw must write the new id into
    // SceneID as well as show its picture, because clicks and turns go by that id.
    w.saveKilledSecurity = true;
    w.RedrawGame();
    EXPECT_EQ(w.SceneID, -1202);
    EXPECT_EQ(SceneAt(10, 10), QColor(Qt::blue));

    res.Picture("imgSceneID_2304.png", kScene, Qt::green);
    w.SceneID = -2004;
    w.saveBothKilled = true;
    w.RedrawGame();
    EXPECT_EQ(w.SceneID, -2304);
}

TEST_F(DrawingTest, ItemOverlaysShowOnlyItemsNotTaken)
{
    res.Picture("imgSceneID11013.png", kScene, Qt::gray);
    res.Picture("imgSceneID9002.png", kScene, Qt::gray);
    // Overlays: transparent layers with one opaque mark each.
    res.Picture("imgSceneID401.png", kScene, Qt::transparent, {10, 10, 5, 5}, Qt::red);
    // The marks stand 20 pixels apart, so each of the pixels read below, at x 12, 32 and 52,
    // belongs to one overlay only.
    res.Picture("imgSceneID501.png", kScene, Qt::transparent, {30, 10, 5, 5}, Qt::blue);
    res.Picture("imgSceneID301.png", kScene, Qt::transparent, {50, 10, 5, 5}, Qt::green);
    struct Case {
        qint64 scene;
        int slot;
        const char* item;
        bool gun, bullets, mug;
    };
    // The plain gun hides only the gun, while the loaded one hides the bullets too, in any letter
    // case. A mug with ooze in the slot does not count as the mug of scene 9002, which therefore
    // stays visible.
    const Case cases[] = {
        {11013, 3, "", true, true, false},
        {11013, 3, "Gun", false, true, false},
        {11013, 3, "loaded gun", false, false, false},
        {9002, 2, "", false, false, true},
        {9002, 2, "Mug (Ooze)", false, false, true},
        {9002, 2, "Empty Mug", false, false, false},
        {9002, 2, "Filled Mug", false, false, false},
    };
    for (const Case& c : cases) {
        w.SceneID = c.scene;
        // One window serves all cases, so the slots are emptied first; otherwise the gun of an
        // earlier case would still be held.
        w.saveItem.fill("");
        w.saveItem[c.slot] = c.item;
        w.RedrawGame();
        EXPECT_EQ(SceneAt(12, 12) == QColor(Qt::red), c.gun) << c.scene << c.item;
        EXPECT_EQ(SceneAt(32, 12) == QColor(Qt::blue), c.bullets) << c.scene << c.item;
        EXPECT_EQ(SceneAt(52, 12) == QColor(Qt::green), c.mug) << c.scene << c.item;
    }
}

TEST_F(DrawingTest, AScenesLaterPicturesComeWithTheirSavedFlags)
{
    // Every later picture of the layout is brought by a Boolean of the saved
    // game; a name that is none would leave its picture unseen.
    const GameData::SceneLayout& layout = GameData::SceneLayout::Installed();
    ASSERT_FALSE(layout.IsEmpty());
    int states = 0;
    for (qint64 id : layout.SceneIds()) {
        for (const GameData::SceneState& state : layout.Scene(id)->states) {
            ++states;
            const auto& fields = SavedGame::Fields();
            const auto field = std::find_if(fields.begin(), fields.end(), [&](const SavedGame::Field& f) {
                return state.when == QLatin1String(f.element);
            });
            // The end check must come first, as it keeps a name that was not found from being
            // dereferenced.
            EXPECT_TRUE(field != fields.end() && std::holds_alternative<bool GameState::*>(field->member))
                << state.pictureId.toStdString() << " comes with \"" << state.when.toStdString() << "\"";
        }
    }
    // Without this the loops would pass on a layout that has no later pictures at all.
    EXPECT_GT(states, 0);

    res.Picture("imgSceneID29001.png", kScene, Qt::gray);
    res.Picture("imgSceneID29001_Down.png", kScene, Qt::red);
    res.Picture("imgSceneID29001_Open.png", kScene, Qt::blue);
    res.Picture("imgSceneID31004.png", kScene, Qt::gray);
    res.Picture("imgSceneID31004_Dark.png", kScene, Qt::green);
    struct Case {
        qint64 scene;
        bool drones, clip, power;
        QColor shown;
    };
    // In 29001 the drones' flag brings the Down picture, and the clip's flag on top of it the Open
    // one. The power flag changes only 31004, and the two door flags leave that scene alone.
    const Case cases[] = {
        {29001, false, false, false, Qt::gray}, {29001, true, false, false, Qt::red},
        {29001, true, true, false, Qt::blue},   {29001, false, false, true, Qt::gray},
        {31004, false, false, false, Qt::gray}, {31004, true, true, false, Qt::gray},
        {31004, false, false, true, Qt::green},
    };
    for (const Case& c : cases) {
        w.SceneID = c.scene;
        w.saveBotsDisabled = c.drones;
        w.saveCorrodedDoor = c.clip;
        w.saveCutPower = c.power;
        w.RedrawGame();
        EXPECT_EQ(SceneAt(100, 100), c.shown) << c.scene << " " << c.drones << c.clip << c.power;
        EXPECT_EQ(w.SceneID, c.scene) << "the scene itself stays";
    }
    EXPECT_TRUE(res.messages.isEmpty()) << res.messages.join("|").toStdString();
}

TEST_F(DrawingTest, MissingPictureIsReportedEachTimeAndGivesABlankPicture)
{
    w.SceneID = -1001;
    const QImage blank = w.GetPicture(w.SceneID, 2);
    EXPECT_EQ(blank.size(), kScene * 2);
    EXPECT_EQ(blank.pixelColor(100, 100).alpha(), 0);
    ASSERT_EQ(res.messages.size(), 1);
    EXPECT_EQ(res.messages[0], "Cannot find the scene file: -1001\n\n" + kReinstallText);

    // The redraw goes on: compass, health and toolbar are still built.
    w.RedrawGame();
    // The same missing picture is reported a second time, and nothing else is: the toolbar picture
    // is there.
    EXPECT_EQ(res.messages.size(), 2);
    EXPECT_EQ(w.CompassDir, "North");
    EXPECT_TRUE(w.CurrentHealth && w.CurrentToolbar);

    // Found once it is there: a miss is never remembered.
    res.Picture("imgSceneID_1001.png", kScene, Qt::yellow);
    EXPECT_EQ(w.GetPicture(-1001, 1).pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(res.messages.size(), 2);
}

TEST_F(DrawingTest, PictureCandidatesByScale)
{
    res.Picture("imgSceneID2_Mask.png", kScene, Qt::red);
    res.Picture("imgSceneID2_Mask@2x.png", kScene * 2, Qt::blue);
    EXPECT_EQ(w.GetPicture("2-Mask", 1).pixelColor(1, 1), QColor(Qt::red));
    // At scale 2 the @2x file is preferred when it exists. Scene 1001 below has only the
    // single-size file, which is enlarged to the same double size without a message.
    const QImage twice = w.GetPicture("2-Mask", 2);
    EXPECT_EQ(twice.size(), kScene * 2);
    EXPECT_EQ(twice.pixelColor(1, 1), QColor(Qt::blue));

    res.Picture("imgSceneID1001.png", kScene, Qt::green);
    const QImage enlarged = w.GetPicture(1001, 2);
    EXPECT_EQ(enlarged.size(), kScene * 2);
    EXPECT_EQ(enlarged.pixelColor(3, 3), QColor(Qt::green));
    EXPECT_TRUE(res.messages.isEmpty());
}

TEST_F(DrawingTest, HealthBarGreenHangsFromTheTop)
{
    const QColor green(0, 200, 0), red(90, 0, 0), stripe(0, 100, 0);
    struct Case {
        qint64 health;
        int greenRowsFromTop;  // an odd row (between stripes) just above and below the edge
    };
    // The green part is 383 rows times health over 100, rounded down: health 50 gives 191. Values
    // outside 0 to 100 are clamped, so 250 fills the bar and -20 empties it.
    const Case cases[] = {{100, 383}, {0, 0}, {50, 191}, {250, 383}, {-20, 0}};
    for (const Case& c : cases) {
        w.saveHealth = c.health;
        w.RedrawHealth();
        const QImage& bar = w.CurrentHealth->Pic;
        ASSERT_EQ(bar.size(), QSize(10, 383));
        EXPECT_EQ(bar.pixelColor(5, 0), stripe);
        // Rows between the stripes are odd: the last odd row above the edge
        // and the first odd row past it.
        const int edge = c.greenRowsFromTop;
        // For an edge of 191 this reads rows 189 and 193, because 190 and 192 are even and carry
        // stripes. A full bar gives 385 below and an empty one -1 above, both outside the bar and
        // skipped.
        const int above = (edge - 1) % 2 ? edge - 1 : edge - 2;
        const int below = (edge + 1) % 2 ? edge + 1 : edge + 2;
        if (above > 0) {
            EXPECT_EQ(bar.pixelColor(5, above), green) << c.health;
        }
        if (below < 383) {
            EXPECT_EQ(bar.pixelColor(5, below), red) << c.health;
        }
    }
}

TEST_F(DrawingTest, ScoreIsRightAlignedInItsBox)
{
    for (qint64 points : {50, 1550}) {
        w.saveIQPoints = points;
        w.RedrawToolbar();
        // Finds the rightmost dark pixel left of x 300, which keeps the black compass disc near
        // 610 out of the search. If no text is drawn, -1 remains and fails the lower bound.
        int rightmost = -1;
        for (int x = 0; x < 640; ++x)
            for (int y = 0; y < 12; ++y)
                if (ToolbarAt(x, y).red() < 25 && x < 300)
                    rightmost = std::max(rightmost, x);
        // The box ends at 184 in toolbar coordinates; the text stops 4 inside.
        EXPECT_GE(rightmost, 176) << points;
        EXPECT_LE(rightmost, 180) << points;
    }
}

TEST_F(DrawingTest, ItemNamesAreDrawnInTheirBoxes)
{
    w.saveItem[0] = "Hammer";
    w.saveItem[4] = "Melchite";
    w.RedrawToolbar();
    auto greenIn = [&](QRect box) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (ToolbarAt(x, y) == QColor(0, 200, 0))
                    return true;
        return false;
    };
    EXPECT_TRUE(greenIn({5, 15, 88, 13}));
    // This box belongs to a slot left empty, which shows that the green comes from the names and
    // not from the boxes.
    EXPECT_FALSE(greenIn({5, 30, 88, 13}));
    EXPECT_TRUE(greenIn({96, 30, 88, 13}));
}

TEST_F(DrawingTest, ScaleFactorOtherThanOneDrawsAtTwo)
{
    res.Picture("imgSceneID1001.png", kScene, Qt::green);
    w.SetScaleFactorForTests(1.5);
    w.SceneID = 1001;
    w.RedrawGame();
    // Scale 1.5 has no buffer of its own: the scene, toolbar and health bar are all built at
    // exactly twice their normal size.
    EXPECT_EQ(w.CurrentPicture->Pic2x.size(), kScene * 2);
    EXPECT_EQ(w.CurrentToolbar->Pic2x.size(), QSize(1280, 124));
    EXPECT_EQ(w.CurrentHealth->Pic2x.size(), QSize(20, 766));
}

// A picture read from an "@2x" file fills the whole double-size buffer: its
// file name must not make it count as half its pixels.
TEST_F(DrawingTest, DoubleSizePictureFillsTheDoubleSizeBuffer)
{
    res.Picture("imgSceneID1001@2x.png", kScene * 2, Qt::blue);
    res.Picture("imgSceneID5@2x.png", {1280, 124}, Qt::red);
    w.SetScaleFactorForTests(2.0);
    w.SceneID = 1001;
    w.RedrawGame();
    const QImage& scene = w.CurrentPicture->Pic2x;
    // The pixel is close to the bottom right corner. A picture counted at half its size would end
    // at 587 by 383 and leave this spot unpainted; the toolbar pixel below likewise lies beyond
    // the half size of 640 by 62.
    EXPECT_EQ(scene.pixelColor(scene.width() - 2, scene.height() - 2), QColor(Qt::blue));
    const QImage& toolbar = w.CurrentToolbar->Pic2x;
    EXPECT_EQ(toolbar.pixelColor(700, toolbar.height() - 2), QColor(Qt::red));
}

// The title's pictures read ahead at start-up are the ones the window draws:
// the file for the scale, and a file changed since is read again.
TEST_F(DrawingTest, TitlePicturesReadAheadServeTheFirstRedraw)
{
    res.Picture("imgSceneID2.png", kScene, Qt::green);
    res.Picture("imgSceneID2@2x.png", kScene * 2, Qt::blue);
    wndMain::ReadTitlePicturesAhead(1.0);
    w.SceneID = 2;
    w.RedrawGame();
    EXPECT_EQ(SceneAt(10, 10), QColor(Qt::green));

    ScenePictureCache::Clear();
    wndMain::ReadTitlePicturesAhead(1.0);
    // The file changes after it was read ahead, so the redraw must notice this and not show the
    // green picture still in the cache.
    res.Picture("imgSceneID2.png", kScene, Qt::red, QRect(0, 0, 5, 5), Qt::white);
    w.RedrawGame();
    EXPECT_EQ(SceneAt(10, 10), QColor(Qt::red));
    EXPECT_EQ(SceneAt(2, 2), QColor(Qt::white));
}

// The frame's green outline keeps all four sides at every display scale.
TEST_F(DrawingTest, FrameOutlineIsWholeAtEveryDisplayScale)
{
    const QColor green(0, 255, 0);
    for (double dpr : {1.0, 1.25, 1.5, 2.0}) {
        const QSize size = (QSizeF(w.cvsGameBackdrop()->size()) * dpr).toSize();
        QImage shot(size, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, render works in the widget's own units and still fills every pixel
        // of the larger image.
        shot.setDevicePixelRatio(dpr);
        shot.fill(Qt::transparent);
        // Passing DrawWindowBackground alone leaves out the child widgets, which could otherwise
        // cover the outline.
        w.cvsGameBackdrop()->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const int right = size.width() - 1, bottom = size.height() - 1;
        // The colour name includes alpha, so an edge pixel that is only partly covered does not
        // pass as green.
        const auto at = [&](int x, int y) { return shot.pixelColor(x, y).name(QColor::HexArgb); };
        const QString want = green.name(QColor::HexArgb);
        EXPECT_EQ(at(size.width() / 2, 0), want) << "top at " << dpr;
        EXPECT_EQ(at(0, size.height() / 2), want) << "left at " << dpr;
        EXPECT_EQ(at(size.width() / 2, bottom), want) << "bottom at " << dpr;
        EXPECT_EQ(at(right, size.height() / 2), want) << "right at " << dpr;
    }
}

} // namespace
