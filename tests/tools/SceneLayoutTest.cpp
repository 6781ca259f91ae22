/*
 * Exercises the scene layout reader on a small JSON text, on broken variants of it and on the
 * game's own layout folder. Loading adds to what a layout already holds, so the refusal cases load
 * the small text first and then a broken one that clashes with it. Other tests render masks and
 * read their pixels back to prove that click points land on the wanted colour. The tests on the
 * game's folder check rules of its content instead: mask names, the colour hints of the puzzles,
 * and kinds that the picture generator can draw.
 */
#include "game/data/SceneLayout.h"

#include "ScenePainter.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using GameData::Hotspot;
using GameData::MaskLayout;
using GameData::SceneLayout;

namespace {

// The numbers here are traced by the tests below. In mask 1104 the wreckage fills x 10 to 109 and
// y 10 to 59, and the sea x 60 to 159 and y 40 to 89, so they overlap at x 60 to 109 and y 40 to
// 59. The hammer, at x 90 to 129 and y 45 to 64, lies wholly inside the sea. Moving a shape or
// renaming an id changes what the click and refusal tests prove.
const char* kValidLayout = R"({
  "region": "Test",
  "scenes": [
    {"id": 1004, "title": "Wreck", "style": "beach", "masks": [
      {"id": "1104", "hotspots": [
        {"rgb": [255, 0, 0], "kind": "object", "label": "Wreckage", "rect": [10, 10, 100, 50]},
        {"rgb": [0, 0, 0], "kind": "water", "label": "Sea", "rect": [60, 40, 100, 50]}
      ]}
    ],
     "figures": [{"kind": "creature", "rect": [300, 200, 40, 80]},
                 {"kind": "lever", "rgb": [255, 0, 0], "label": "Lever", "rect": [400, 200, 20, 80]}],
     "states": [{"picture": "1004-Flooded", "when": "saveFlooded", "looks": {"water": "hazard", "object": "wreckage"}}]},
    {"id": -21001, "title": "Terminal", "style": "screen", "masks": [
      {"id": "-21101", "hotspots": [
        {"rgb": [0, 255, 148], "kind": "button", "label": "U", "poly": [100, 100, 200, 100, 200, 300, 180, 300, 180, 120, 120, 120, 120, 300, 100, 300]}
      ]}
    ]},
    {"id": 3, "title": "Briefing", "style": "briefing", "masks": []}
  ],
  "overlays": [
    {"picture": "101", "mask": "102", "scene": 1004, "item": "Hammer", "kind": "item", "label": "Hammer", "rect": [90, 45, 40, 20]}
  ]
})";

// Cuts off alpha, since an opaque pixel reads as 0xffff0000 and would not equal the plain 0xff0000
// the tests compare with.
QRgb PixelAt(const QImage& image, QPoint p) { return image.pixel(p) & 0xffffff; }

}  // namespace

TEST(SceneLayoutTest, ReadsScenesMasksAndOverlays) {
  SceneLayout layout;
  QString error;
  ASSERT_TRUE(layout.LoadJson(kValidLayout, "test", &error)) << error.toStdString();
  // Ids keep the order of the file and are not sorted.
  EXPECT_EQ(layout.SceneIds(), (QList<qint64>{1004, -21001, 3}));
  ASSERT_NE(layout.Scene(1004), nullptr);
  EXPECT_EQ(layout.Scene(1004)->maskIds, QStringList{"1104"});
  EXPECT_EQ(layout.Scene(1004)->Facing(), "West");
  EXPECT_TRUE(layout.Scene(3)->maskIds.isEmpty());
  // Masks of scenes come first and the masks of overlays follow, although an overlay also names a
  // scene.
  EXPECT_EQ(layout.MaskIds(), (QStringList{"1104", "-21101", "102"}));
  ASSERT_NE(layout.Mask("102"), nullptr);
  EXPECT_TRUE(layout.Mask("102")->itemMask);
  // The overlay gives no "rgb" in the JSON; its mask gets the fixed item colour instead.
  EXPECT_EQ(layout.Mask("102")->hotspots.at(0).colour, GameData::kItemMaskColour);
  ASSERT_EQ(layout.Overlays().size(), 1);
  EXPECT_EQ(layout.Overlays().at(0).pictureId, "101");
  EXPECT_EQ(layout.Mask("-21101")->hotspots.at(0).colour, qRgb(0, 255, 148));
  // Figures and later pictures belong to the picture only: no mask of their own.
  const QList<Hotspot>& figures = layout.Scene(1004)->figures;
  ASSERT_EQ(figures.size(), 2);
  EXPECT_EQ(figures.at(0).kind, "creature");
  // A figure may leave out its label and colour, unlike the lever beside it, which has both.
  EXPECT_TRUE(figures.at(0).label.isEmpty());
  EXPECT_EQ(figures.at(0).Bounds(), QRect(300, 200, 40, 80));
  EXPECT_EQ(figures.at(1).colour, qRgb(255, 0, 0));
  ASSERT_EQ(layout.Scene(1004)->states.size(), 1);
  EXPECT_EQ(layout.Scene(1004)->states.at(0).pictureId, "1004-Flooded");
  EXPECT_EQ(layout.Scene(1004)->states.at(0).when, "saveFlooded");
  // The keys are kinds found in the scene and the values are the kinds drawn in their place while
  // the state holds.
  EXPECT_EQ(layout.Scene(1004)->states.at(0).looks, (QMap<QString, QString>{{"water", "hazard"}, {"object", "wreckage"}}));
  EXPECT_TRUE(layout.Scene(3)->figures.isEmpty());
}

TEST(SceneLayoutTest, RefusesBrokenLayoutsAndKeepsWhatWasLoaded) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Each text breaks one rule, and beside it stands a part of the message it must give. Several
  // are only wrong because kValidLayout is loaded before them: scene 1004, mask 1104 and the
  // picture 1004-Flooded are then already taken. Changing those ids there would make such a case
  // load without an error.
  const Case cases[] = {
      {"{", "Scene layout bad.json"},
      {"[]", "top level is not an object"},
      {R"({"scenes": [{"title": "x", "style": "y", "masks": []}]})", "no integer \"id\""},
      {R"({"scenes": [{"id": 1004, "title": "x", "style": "y", "masks": []}]})", "listed twice"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [{"id": "1104", "hotspots": [
          {"rgb": [1, 2, 3], "kind": "k", "label": "l", "rect": [0, 0, 5, 5]}]}]}]})", "mask 1104 is listed twice"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [{"id": "107", "hotspots": [
          {"rgb": [64, 64, 64], "kind": "k", "label": "l", "rect": [0, 0, 5, 5]}]}]}]})", "background colour"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [{"id": "107", "hotspots": [
          {"rgb": [256, 0, 0], "kind": "k", "label": "l", "rect": [0, 0, 5, 5]}]}]}]})", "0 to 255"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [{"id": "107", "hotspots": [
          {"rgb": [1, 0, 0], "kind": "k", "label": "l", "rect": [0, 0, 5, 5], "ellipse": [0, 0, 5, 5]}]}]}]})", "exactly one"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [{"id": "107", "hotspots": [
          {"rgb": [1, 0, 0], "kind": "k", "label": "l", "poly": [0, 0, 5, 5]}]}]}]})", "three x, y pairs"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [{"id": "107", "hotspots": [
          {"rgb": [1, 0, 0], "kind": "k", "label": "l", "rect": [900, 900, 5, 5]}]}]}]})", "outside the picture"},
      {R"({"scenes": [], "overlays": [{"picture": "601", "mask": "602", "scene": 32001, "item": "Key Card",
          "kind": "item", "label": "Key Card", "rect": [0, 0, 5, 5]}]})", "not listed"},
      {R"({"scenes": [], "overlays": [{"picture": "601", "mask": "602", "scene": "1004", "item": "Key Card",
          "kind": "item", "label": "Key Card", "rect": [0, 0, 5, 5]}]})", "no integer \"scene\""},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [{"id": 107.5, "hotspots": [
          {"rgb": [1, 0, 0], "kind": "k", "label": "l", "rect": [0, 0, 5, 5]}]}]}]})", "has no \"id\""},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [{"id": "107", "hotspots": [
          {"rgb": [1, 0, 0], "kind": "k", "label": "l", "rect": [0, 0, 4294967296, 5]}]}]}]})", "integers"},
      // Ids that name a file already taken: a mask over a scene picture, a
      // "-" that becomes the "_" of another id, the toolbar's picture 5.
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [{"id": "1004", "hotspots": [
          {"rgb": [1, 0, 0], "kind": "k", "label": "l", "rect": [0, 0, 5, 5]}]}]}]})", "imgSceneID1004 is named twice"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [{"id": "_21101", "hotspots": [
          {"rgb": [1, 0, 0], "kind": "k", "label": "l", "rect": [0, 0, 5, 5]}]}]}]})", "imgSceneID_21101 is named twice"},
      {R"({"scenes": [], "overlays": [{"picture": "5", "mask": "602", "scene": 1004, "item": "Key Card",
          "kind": "item", "label": "Key Card", "rect": [0, 0, 5, 5]}]})", "imgSceneID5 is named twice"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [], "figures": {}}]})", "\"figures\" is not a list"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [], "figures": [{"rect": [0, 0, 5, 5]}]}]})",
       "scene 7, figure 1 needs a \"kind\""},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [], "figures": [{"kind": "k"}]}]})", "exactly one"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [], "states": [{"when": "f", "looks": {"a": "b"}}]}]})",
       "state 1 needs a \"picture\""},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [], "states": [{"picture": "7-B", "looks": {"a": "b"}}]}]})",
       "the flag \"when\""},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [], "states": [{"picture": "7-B", "when": "f"}]}]})", "needs \"looks\""},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [], "states": [{"picture": "7-B", "when": "f", "looks": {"a": 1}}]}]})",
       "map a kind to a kind"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [], "states": [{"picture": "1004-Flooded", "when": "f", "looks": {"a": "b"}}]}]})",
       "imgSceneID1004_Flooded is named twice"},
      {R"({"scenes": [{"id": 7, "title": "x", "style": "y", "masks": [], "states": [{"picture": "3", "when": "f", "looks": {"a": "b"}}]}]})",
       "imgSceneID3 is named twice"},
  };
  for (const Case& c : cases) {
    // A fresh layout for each case keeps one case from leaving scenes behind that would make the
    // next fail for another reason.
    SceneLayout layout;
    ASSERT_TRUE(layout.LoadJson(kValidLayout, "valid"));
    QString error;
    EXPECT_FALSE(layout.LoadJson(c.json, "bad.json", &error)) << c.json;
    // Matching a part of the message proves that the load failed for the intended reason and not
    // for some other slip in the JSON.
    EXPECT_TRUE(error.contains(c.expected)) << error.toStdString();
    // Many cases bring a new scene 7 whose fault lies deeper inside. If a failed load kept what it
    // had read so far, there would be four scenes here instead of three.
    EXPECT_EQ(layout.SceneIds().size(), 3) << c.json;
    EXPECT_EQ(layout.MaskIds().size(), 3) << c.json;
  }
}

TEST(SceneLayoutTest, MissingFilesAndFoldersAreReported) {
  SceneLayout layout;
  QString error;
  EXPECT_FALSE(layout.LoadFile("/nonexistent/layout.json", &error));
  // The message has to name the path, so that whoever reads it knows which file was looked for.
  EXPECT_TRUE(error.contains("/nonexistent/layout.json"));
  EXPECT_FALSE(layout.LoadFolder("/nonexistent", &error));
  EXPECT_TRUE(error.contains("does not exist"));
  // Two failed loads in a row leave nothing half filled in the layout.
  EXPECT_TRUE(layout.IsEmpty());
}

TEST(SceneLayoutTest, RenderedMaskIsOpaqueWithExactColoursAndLaterHotspotsOnTop) {
  SceneLayout layout;
  ASSERT_TRUE(layout.LoadJson(kValidLayout, "test"));
  // Rendering needs only the mask's own hotspots; the scene's figures do not show up in it.
  const QImage mask = SceneLayout::RenderMask(*layout.Mask("1104"));
  ASSERT_EQ(mask.size(), QSize(587, 383));
  QSet<QRgb> colours;
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) {
      ASSERT_EQ(qAlpha(mask.pixel(x, y)), 255);
      colours.insert(mask.pixel(x, y) & 0xffffff);
    }
  // The set has to match exactly, so a single smoothed edge pixel with a mixed colour fails.
  // 0x404040 is the background, 64 in each channel.
  EXPECT_EQ(colours, (QSet<QRgb>{0x404040, 0xff0000, 0x000000}));
  EXPECT_EQ(PixelAt(mask, {70, 45}), 0x000000u);  // the sea covers the wreckage where they meet
  EXPECT_EQ(PixelAt(mask, {20, 20}), 0xff0000u);
  EXPECT_EQ(PixelAt(mask, {300, 300}), 0x404040u);
}

TEST(SceneLayoutTest, ClickPointsLieInsideTheirColour) {
  SceneLayout layout;
  ASSERT_TRUE(layout.LoadJson(kValidLayout, "test"));
  struct Case {
    QString mask;
    QRgb colour;
  };
  // The U-shaped polygon's middle lies in its gap, so a naive centre would miss.
  const Case cases[] = {{"1104", qRgb(255, 0, 0)}, {"1104", qRgb(0, 0, 0)},
                        {"-21101", qRgb(0, 255, 148)}, {"102", qRgb(0, 0, 0)}};
  for (const Case& c : cases) {
    // For the U shape, which spans x 100 to 200 and y 100 to 300, the middle would be 150, 200.
    // The gap runs from x 120 to 180 below y 120, so that point shows the background and the
    // search has to find one on an arm or the bar.
    const auto point = layout.ClickPoint(c.mask, c.colour);
    ASSERT_TRUE(point.has_value()) << c.mask.toStdString();
    // The point is checked against the rendered mask and not against the shape, because a later
    // hotspot may cover part of an earlier one: red must not be sought where the sea lies over the
    // wreckage.
    EXPECT_EQ(PixelAt(SceneLayout::RenderMask(*layout.Mask(c.mask)), *point), c.colour & 0xffffff);
  }
  // A colour the mask does not hold and a mask that does not exist both give no point, rather than
  // some default place.
  EXPECT_FALSE(layout.ClickPoint("1104", qRgb(0, 255, 0)).has_value());
  EXPECT_FALSE(layout.ClickPoint("9999", qRgb(0, 0, 0)).has_value());

  // Asks for one point that hits both masks at once. The hammer lies inside the sea, so any pixel
  // of the hammer would do, while most of the sea would not.
  const auto both = layout.ClickPoint("1104", qRgb(0, 0, 0), "102", qRgb(0, 0, 0));
  ASSERT_TRUE(both.has_value());
  EXPECT_TRUE(QRect(90, 45, 40, 20).contains(*both) && QRect(60, 40, 100, 50).contains(*both));

  const auto beside = layout.BackgroundPoint("1104");
  ASSERT_TRUE(beside.has_value());
  // The point beside the hotspots must show the bare background, so a click there hits none of
  // them.
  EXPECT_EQ(PixelAt(SceneLayout::RenderMask(*layout.Mask("1104")), *beside), 0x404040u);
}

TEST(SceneLayoutTest, PictureStemsAndFacings) {
  EXPECT_EQ(SceneLayout::PictureStem(1004), "imgSceneID1004");
  // A minus sign turns into an underscore, as does the dash in 2-Mask, which is why two different
  // ids can end up naming the same file.
  EXPECT_EQ(SceneLayout::PictureStem(-1001), "imgSceneID_1001");
  EXPECT_EQ(SceneLayout::PictureStem("2-Mask"), "imgSceneID2_Mask");
  // The sign does not matter. In these cases the last two digits 01 to 04 stand for North, East,
  // South and West; 13011 ends in 11 and -4010 in 10, so they have no facing, and neither do the
  // short ids 2 and 0.
  const std::pair<qint64, const char*> facings[] = {
      {-21001, "North"}, {21202, "East"}, {1003, "South"}, {-2304, "West"},
      {13011, ""}, {2, ""}, {0, ""}, {-4010, ""}};
  for (const auto& [id, facing] : facings) EXPECT_EQ(SceneLayout::FacingForScene(id), facing) << id;
}

TEST(SceneLayoutTest, TheGamesLayoutNamesTheMasksThatBreakTheHundredRule) {
  SceneLayout layout;
  QString error;
  ASSERT_TRUE(layout.LoadFolder(QString(ZV_SOURCE_DIR) + "/resources/scenes", &error))
      << error.toStdString();
  // By the rule a mask's id lies a hundred beyond its scene's, as 1104 for 1004 or -21101 for
  // -21001. Scene 8201 would then have 8301 but has 8801, so code that works out the id by adding
  // would miss these four.
  const std::pair<qint64, const char*> irregular[] = {
      {2, "2-Mask"}, {8201, "8801"}, {10201, "10401"}, {19411, "19501"}};
  for (const auto& [scene, mask] : irregular) {
    ASSERT_NE(layout.Scene(scene), nullptr) << scene;
    EXPECT_EQ(layout.Scene(scene)->maskIds, QStringList{mask}) << scene;
  }
  // The gun and the bullets lie side by side: one click never takes both.
  EXPECT_FALSE(layout.ClickPoint("402", GameData::kItemMaskColour, "502", GameData::kItemMaskColour));
}

// The code puzzles give their order by colour names in a page's first sentence.
// A player who cannot tell the colours apart reads the names on the buttons, so
// every colour the hint names is the label of the button of that colour.
TEST(SceneLayoutTest, ColourCodeHintsMatchTheNamesOnTheirButtons) {
  SceneLayout layout;
  QString error;
  ASSERT_TRUE(layout.LoadFolder(QString(ZV_SOURCE_DIR) + "/resources/scenes", &error))
      << error.toStdString();
  // A hint that names a colour outside this list stops the test below, so a puzzle with a new
  // colour needs an entry here.
  const QHash<QString, QRgb> colours = {
      {"red", qRgb(255, 0, 0)},    {"yellow", qRgb(255, 255, 0)}, {"green", qRgb(0, 255, 0)},
      {"cyan", qRgb(0, 255, 255)}, {"blue", qRgb(0, 0, 255)},     {"magenta", qRgb(255, 0, 255)}};
  struct Puzzle {
    qint64 hintScene;
    const char* mask;
  };
  // The pairs are written by hand because a page and its buttons belong to different scenes: mask
  // 10401 is that of scene 10201, not of the page 8501.
  for (const Puzzle& puzzle : {Puzzle{8501, "10401"}, Puzzle{-29001, "21302"}}) {
    ASSERT_NE(layout.Scene(puzzle.hintScene), nullptr) << puzzle.hintScene;
    ASSERT_NE(layout.Mask(puzzle.mask), nullptr) << puzzle.mask;
    // Takes the text after the first colon up to the next full stop. From "The order: Red, green,
    // blue, cyan. Hurry." it keeps " Red, green, blue, cyan", which the loop below trims and puts
    // in lower case. Text without a colon gives nothing.
    const QString sequence = layout.Scene(puzzle.hintScene)->text.section(':', 1).section('.', 0, 0);
    QSet<QString> named;
    for (const QString& word : sequence.split(',', Qt::SkipEmptyParts)) named << word.trimmed().toLower();
    // Without this a hint that could not be read would leave no names, and the loop would pass
    // without checking anything. It is a set, so a colour used twice in the code counts once.
    ASSERT_GE(named.size(), 4) << sequence.toStdString();
    for (const QString& name : named) {
      ASSERT_TRUE(colours.contains(name)) << name.toStdString();
      // Colour and label must match on the same button; a red button named Green beside a green
      // one named Red satisfies neither name.
      bool labelled = false;
      for (const Hotspot& spot : layout.Mask(puzzle.mask)->hotspots)
        labelled |= spot.kind == "button" && (spot.colour & 0xffffff) == (colours[name] & 0xffffff) &&
                    spot.label.compare(name, Qt::CaseInsensitive) == 0;
      EXPECT_TRUE(labelled) << puzzle.mask << ": no button of colour " << name.toStdString() << " is labelled so";
    }
  }
}

// A hotspot is drawn as what its name says: its kind has a look of its own in
// the picture generator, and the plain crate looks are kept for boxes and
// crates. A machine, a tool rack or a hose drawn as a crate tells the player
// nothing about what is there.
TEST(SceneLayoutTest, EveryHotspotHasALookAndOnlyBoxesLookLikeCrates) {
  SceneLayout layout;
  QString error;
  ASSERT_TRUE(layout.LoadFolder(QString(ZV_SOURCE_DIR) + "/resources/scenes", &error))
      << error.toStdString();
  // Whole words only, in any case: "Steel Crate" matches and "Toolbox" does not.
  const QRegularExpression boxes("\\b(box|boxes|crate|crates)\\b", QRegularExpression::CaseInsensitiveOption);
  // The masks of overlays are among these ids, so the items to pick up are checked along with the
  // scenes' hotspots.
  for (const QString& id : layout.MaskIds())
    for (const Hotspot& spot : layout.Mask(id)->hotspots) {
      EXPECT_TRUE(ScenePainter::CanDraw(spot.kind))
          << "mask " << id.toStdString() << ": \"" << spot.label.toStdString() << "\" has the kind \""
          << spot.kind.toStdString() << "\", which has no look";
      // The rule runs one way: a crate look needs a box in the label, but a box may have another
      // look.
      if (spot.kind == "crate" || spot.kind == "steel-crate") {
        EXPECT_TRUE(boxes.match(spot.label).hasMatch())
            << "mask " << id.toStdString() << ": \"" << spot.label.toStdString() << "\" is drawn as a crate";
      }
    }
  // Figures and states are not part of any mask, so the loop above does not see them.
  for (qint64 id : layout.SceneIds()) {
    for (const Hotspot& figure : layout.Scene(id)->figures)
      EXPECT_TRUE(ScenePainter::CanDraw(figure.kind)) << "a figure of scene " << id << ": " << figure.kind.toStdString();
    // Going through a QMap yields its values, so it is the kind to be drawn that is checked and
    // not the kind it replaces.
    for (const GameData::SceneState& state : layout.Scene(id)->states)
      for (const QString& kind : state.looks)
        EXPECT_TRUE(ScenePainter::CanDraw(kind)) << state.pictureId.toStdString() << ": " << kind.toStdString();
  }
}
