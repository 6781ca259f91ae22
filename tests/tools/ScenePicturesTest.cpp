// The generated scene pictures show what their scenes say: the guards that bar
// the way, the card reader of its close-up, and the power core, the drones and
// the lever after the deeds that change them. Each thing is looked for in the
// picture file the build wrote, against the same scene drawn without it.

#include "ScenePainter.h"
#include "game/data/SceneLayout.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using GameData::Hotspot;
using GameData::SceneLayout;

namespace {

const QString kScenes = QString(ZV_TEST_RESOURCES_DIR) + "/Scenes/";

// Brings the file into the same format as the pictures drawn here. A missing file comes back as a
// null image, which callers must check for before reading pixels.
QImage Generated(const QString& pictureId) {
  return QImage(kScenes + SceneLayout::PictureStem(pictureId) + ".png").convertToFormat(QImage::Format_RGB32);
}

// Null means that the picture is none of the scene's states, as is the case for its own first
// picture. The pointer leads into the scene's list and is good only as long as the scene is.
const GameData::SceneState* StateOf(const GameData::SceneInfo& scene, const QString& pictureId) {
  for (const GameData::SceneState& state : scene.states)
    if (state.pictureId == pictureId) return &state;
  return nullptr;
}

// The scene as the generator draws it at 1x, in the given state, leaving out
// every figure and hotspot that is drawn as `leaveOut`.
QImage Drawn(const SceneLayout& layout, const GameData::SceneInfo& scene, const GameData::SceneState* state,
             const QString& leaveOut) {
  // Works on copies, because the layout is shared by all tests and must keep its figures and
  // hotspots.
  GameData::SceneInfo without = scene;
  // A kind is first translated through the state's looks and stays as it is when they do not list
  // it. With "water" mapped to "hazard", leaving out "hazard" removes the water, while leaving out
  // "water" removes nothing.
  without.figures.removeIf([&](const Hotspot& f) { return (state ? state->looks.value(f.kind, f.kind) : f.kind) == leaveOut; });
  QList<GameData::MaskLayout> masks;
  for (const QString& id : scene.maskIds) {
    GameData::MaskLayout mask = *layout.Mask(id);
    mask.hotspots.removeIf([&](const Hotspot& h) { return (state ? state->looks.value(h.kind, h.kind) : h.kind) == leaveOut; });
    masks.append(mask);
  }
  // The addresses are taken only once the list is complete, since appending may move its elements.
  // The list also has to outlive the drawing below.
  QList<const GameData::MaskLayout*> maskPointers;
  for (const GameData::MaskLayout& mask : masks) maskPointers.append(&mask);
  QImage image(GameData::kSceneWidth, GameData::kSceneHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  ScenePainter::DrawScene(p, without, maskPointers, state);
  // Ends the painting before the image is handed out; the painter itself is destroyed only after
  // the return value has been made.
  p.end();
  return image;
}

// Where the picture shows things of `kind`: its figures and the hotspots the
// state draws so.
QList<QRect> PlacesOf(const SceneLayout& layout, const GameData::SceneInfo& scene,
                      const GameData::SceneState* state, const QString& kind) {
  // Translates kinds in the same way as the drawing above, so the places returned are those of the
  // very things it leaves out.
  QList<QRect> places;
  for (const Hotspot& figure : scene.figures)
    if ((state ? state->looks.value(figure.kind, figure.kind) : figure.kind) == kind) places.append(figure.Bounds());
  for (const QString& id : scene.maskIds)
    for (const Hotspot& spot : layout.Mask(id)->hotspots)
      if ((state ? state->looks.value(spot.kind, spot.kind) : spot.kind) == kind) places.append(spot.Bounds());
  return places;
}

// The share of the pixels of `place` in which the two pictures differ to the eye.
double ChangedShare(const QImage& a, const QImage& b, const QRect& place) {
  // A place may reach over the edge of the picture, where no pixel can be read. If nothing of it
  // lies inside, both loops are skipped and the share is 0, which also avoids dividing by zero.
  const QRect r = place & a.rect();
  int changed = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
      // Adds up the differences of the three channels and counts the pixel when the sum is over
      // 40. From 64, 64, 64 to 78, 78, 76 makes 40 and is not counted; to 78, 78, 78 makes 42 and
      // is.
      changed += qAbs(qRed(pa) - qRed(pb)) + qAbs(qGreen(pa) - qGreen(pb)) + qAbs(qBlue(pa) - qBlue(pb)) > 40;
    }
  return r.isEmpty() ? 0 : double(changed) / (r.width() * r.height());
}

// Gives the average grey from 0 to 255. Unlike the share above it does not clip, so the place must
// be non-empty and lie inside the image.
double MeanLightness(const QImage& image, const QRect& place) {
  double sum = 0;
  for (int y = place.top(); y <= place.bottom(); ++y)
    for (int x = place.left(); x <= place.right(); ++x) sum += qGray(image.pixel(x, y));
  return sum / (place.width() * place.height());
}

// Loads the source layout once for the suite; the tests compare the pictures the build wrote with
// it and leave it unchanged.
class ScenePicturesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QString error;
    layout_ = new SceneLayout;
    ASSERT_TRUE(layout_->LoadFolder(QString(ZV_SOURCE_DIR) + "/resources/scenes", &error)) << error.toStdString();
  }
  static void TearDownTestSuite() { delete layout_; }
  static SceneLayout* layout_;
};

SceneLayout* ScenePicturesTest::layout_ = nullptr;

}  // namespace

TEST_F(ScenePicturesTest, EachPictureShowsWhatItsSceneSays) {
  // The count is the exact number of figures and hotspots drawn as that kind. The sentence takes
  // no part in the check and only appears in the trace of a failure.
  struct Case {
    qint64 scene;
    const char* picture;  // the scene's own picture, or one of its states
    const char* kind;
    int count;
    const char* says;
  };
  const Case cases[] = {
      {-2004, "-2004", "guard", 2, "Two guards bar the way"},
      {-2204, "-2204", "guard", 1, "Shoot the second guard, quickly!"},
      {-2204, "-2204", "creature", 1, "the first guard lies shot"},
      {-2504, "-2504", "card-reader", 1, "Use the key card here"},
      {-2604, "-2604", "card-reader-granted", 1, "Card Reader: Access Granted"},
      {12011, "12011", "creature", 1, "the governor: Who the devil are you, intruder?"},
      {13211, "13211", "creature", 1, "The Governor Falls"},
      {31402, "31402", "lever-pulled", 1, "Power Box: Power Cut"},
      {31202, "31202-Cut", "lever-pulled", 1, "the power box once the power is cut"},
      {31004, "31004-Dark", "power-core-off", 1, "the power core once the power is cut"},
      {31004, "31004-Dark", "electric-off", 1, "its contacts once the power is cut"},
      {29001, "29001-Down", "drones-down", 1, "I sneak up on the drones and knock them out with the hammer."},
      {29001, "29001", "clip", 1, "A metal clip in its side is jamming it."},
      {29001, "29001-Open", "clip-dissolved", 1, "The acid has dissolved the clip that held the door shut."},
      {29001, "29001-Open", "drones-down", 1, "the drones stay down"},
      {22003, "22003-Poisoned", "tank-poisoned", 1, "The water supply is poisoned."},
      {21202, "21202-Running", "status-lamp-on", 1, "Yes! The engine is running again!"},
      {21002, "21002-Running", "engine-running", 1, "the engine runs"},
      {21001, "21001-Running", "engine-running", 1, "the engine runs"},
      {1002, "1002", "mountain", 1, "A strange blue beam of light is circling the sphere on top of the mountain."},
      {17001, "17001", "beam", 1, "Is that another vortex over there?"},
      {18001, "18001", "creature", 1, "Wait, is that one of the aliens?"},
      {-1002, "-1002", "panel", 2, "Consoles beyond the officer"},
      {28001, "28001", "parcel", 1, "An empty parcel box with a Melchite warning on it."},
      {8002, "8002", "terminal-off", 1, "A computer, but I cannot turn its display on."},
      {8004, "8004", "terminal-off", 1, "A computer, but I cannot turn its display on."},
      {1003, "1003", "beam", 1, "What is that light? I had better go and take a look."},
      {10002, "10002", "view-screen", 1, "A display screen without any power switch."},
      {3001, "3001", "structures", 1, "A shield bars the way to those structures."},
      {11013, "11013", "table", 1, "Arrival Room: the Table"},
      {12011, "12011", "panel", 2, "This must be the control centre of the vortex."},
      {19001, "19001", "creature", 1, "Wait, is that one of the aliens?"},
      {19201, "19201", "gate", 1, "The City Gate"},
      {21411, "21411", "fortress", 1,
       "The hovercraft rises from the garage floor and races across the dunes towards the fortress."},
      {2002, "2002", "devices", 1, "These devices must be making the hologram ring around the island."},
      {20002, "20002", "devices", 1, "I had better leave these devices alone."},
      {14001, "14001", "hot-pools", 1, "Those pools of ooze are far too hot to go near."},
  };
  for (const Case& c : cases) {
    // Adds the picture and its sentence to every failure in this round, as the checks below do not
    // name the case themselves.
    SCOPED_TRACE(std::string(c.picture) + ": " + c.says);
    const GameData::SceneInfo* scene = layout_->Scene(c.scene);
    ASSERT_NE(scene, nullptr);
    const GameData::SceneState* state = StateOf(*scene, c.picture);
    // No state is fine only for the scene's own picture. Were 31004-Dark missing from the layout,
    // the test would otherwise go on with the untranslated kinds.
    ASSERT_TRUE(state || QString(c.picture) == QString::number(c.scene)) << "the scene has no such picture";
    const QImage picture = Generated(c.picture);
    ASSERT_EQ(picture.size(), QSize(587, 383));
    const QList<QRect> places = PlacesOf(*layout_, *scene, state, c.kind);
    // This also keeps a case from passing idly: with no places found, the loop below would check
    // nothing.
    EXPECT_EQ(places.size(), c.count) << c.kind;
    // The same scene and state drawn without the thing. Where the written file equals this
    // drawing, the thing is missing from it.
    const QImage without = Drawn(*layout_, *scene, state, c.kind);
    const QImage first = Generated(QString::number(c.scene));
    for (const QRect& place : places) {
      // A thing need not fill its bounds, so more than 15 in 100 of the pixels there are enough.
      EXPECT_GT(ChangedShare(picture, without, place), 0.15) << c.kind << " is not drawn at " << place.x() << ","
                                                             << place.y();
      // A state's picture shows the change where it happened.
      if (state) {
        // Left out for the scene's own picture, which would be compared with itself and give 0.
        // The limit is lower than the one above because a changed thing may keep much of its old
        // look.
        EXPECT_GT(ChangedShare(picture, first, place), 0.05) << "drawn as before the change";
      }
    }
  }
}

TEST_F(ScenePicturesTest, ThePowerCoreAndItsContactsGoDarkWithThePower) {
  const QImage lit = Generated("31004"), dark = Generated("31004-Dark");
  // Null images have no pixels to average, so a missing file has to stop the test here.
  ASSERT_FALSE(lit.isNull());
  ASSERT_FALSE(dark.isNull());
  for (const Hotspot& spot : layout_->Mask("31104")->hotspots) {
    // The mask keeps the plain kinds whatever the state; only the picture is drawn with the "-off"
    // looks.
    if (spot.kind != "power-core" && spot.kind != "electric") continue;
    // The tag with the name stays; the thing under it loses its light.
    const QRect below = spot.Bounds().adjusted(0, 16, 0, 0);
    // The margin is 15 steps of grey, so a lit mean of 90 needs a dark one below 75, and a slight
    // change of shade does not pass for the light going out.
    EXPECT_LT(MeanLightness(dark, below), MeanLightness(lit, below) - 15) << spot.label.toStdString();
  }
}
