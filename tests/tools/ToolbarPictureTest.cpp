// The toolbar background (picture 5) at both scales: its title stays off the
// score plate, and each turn button's arrow and word stand apart and inside the
// button, so nothing collides once the game draws on top.

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kScenes = QString(ZV_TEST_RESOURCES_DIR) + "/Scenes/";

// Light drawing (the title's and the buttons' pale green) against the dark strip.
bool Ink(QRgb pixel, int minRed) { return qRed(pixel) > minRed && qGreen(pixel) > 150; }

// Runs of columns of `area` holding ink, as [first, last] pairs.
std::vector<std::pair<int, int>> InkColumnRuns(const QImage& image, const QRect& area, int minRed) {
  std::vector<std::pair<int, int>> runs;
  for (int x = area.left(); x <= area.right(); ++x) {
    bool ink = false;
    for (int y = area.top(); y <= area.bottom() && !ink; ++y) ink = Ink(image.pixel(x, y), minRed);
    if (!ink) continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

QRect Scaled(const QRect& r, int s) { return QRect(r.x() * s, r.y() * s, r.width() * s, r.height() * s); }

class ToolbarPictureTest : public ::testing::TestWithParam<int> {};

TEST_P(ToolbarPictureTest, TitleAndTurnButtonsStandClear) {
  const int s = GetParam();
  const QImage picture =
      QImage(kScenes + (s == 2 ? "imgSceneID5@2x.png" : "imgSceneID5.png")).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(picture.size(), QSize(640 * s, 62 * s));

  // The title "INVENTORY" ends at least three points before the score plate at x 63
  // (a title clipped at the plate would end closer)...
  const QRect plate = Scaled(QRect(63, 0, 121, 12), s);
  const auto title = InkColumnRuns(picture, QRect(2 * s, s, plate.left() - 2 * s, 12 * s), 120);
  ASSERT_FALSE(title.empty());
  EXPECT_LT(title.back().second, plate.left() - 3 * s);
  // ...and none of it lies on the plate (the title is drawn unclipped, after the plate).
  for (int y = 3 * s; y < 9 * s; ++y)
    for (int x = plate.left() + s; x < plate.left() + 12 * s; ++x)
      ASSERT_GT(qRed(picture.pixel(x, y)), 200) << "title ink on the score plate at " << x << "," << y;

  // Turn buttons (the turn canvases' boxes in toolbar coordinates): the arrow is
  // the first ink run of Left and the last of Right, at most its 8 points wide,
  // parted from the word by at least 2 points; all ink stays 3 points inside.
  struct Button {
    QRect box;
    bool left;
  };
  for (const Button& b : {Button{QRect(268, 20, 54, 22), true}, Button{QRect(329, 20, 54, 22), false}}) {
    const QRect box = Scaled(b.box, s);
    const QRect inner(box.left() + s, box.top() + 3 * s, box.width() - 2 * s, box.height() - 6 * s);
    const auto runs = InkColumnRuns(picture, inner, 150);
    ASSERT_GE(runs.size(), 2u) << (b.left ? "Left" : "Right");
    const auto arrow = b.left ? runs.front() : runs.back();
    const auto nextToArrow = b.left ? runs[1] : runs[runs.size() - 2];
    EXPECT_LE(arrow.second - arrow.first + 1, 8 * s + 2) << "the word runs into the arrow";
    const int gap = b.left ? nextToArrow.first - arrow.second - 1 : arrow.first - nextToArrow.second - 1;
    EXPECT_GE(gap, 2 * s) << (b.left ? "Left" : "Right");
    EXPECT_GE(runs.front().first, box.left() + 3 * s);
    EXPECT_LE(runs.back().second, box.right() - 3 * s);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ToolbarPictureTest, ::testing::Values(1, 2));

}  // namespace
