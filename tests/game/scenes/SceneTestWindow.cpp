/*
 * Runs a game window with its surroundings replaced: message boxes, sounds and the resources
 * folder go through test hooks, and what the scene dispatch reports is logged as text lines. Tests
 * set the state, click through Click, ClickOn or Use, and then read the log with Trace or Effects.
 * The layout tells where a colour can be clicked, so tests can name colours instead of points.
 * Reading empties the log, so the order of reads matters.
 */
#include "SceneTestWindow.h"

#include "core/CoreBasicUI.h"
#include "files/FolderItemExtension.h"
#include "game/CoreEngine.h"
#include "game/SceneDispatch.h"

#include <QDir>

namespace {

// Minus signs become underscores in the name but not in the folder: -21101 gives
// imgSceneID_21101.png and 2-Mask gives imgSceneID2_Mask.png.
QString PictureFile(const QString& folder, const QVariant& id)
{
    QString name = QStringLiteral("imgSceneID") + id.toString() + QStringLiteral(".png");
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return folder + QStringLiteral("/Scenes/") + name;
}

} // namespace

SceneTest::SceneTest()
{
    // The hooks and fakes come before NewGame, because the window is built and used against them.
    CoreBasicUI::SetMsgBoxInterceptor([this](const QString& text) { messages << text; });
    FolderItemExtension::SetResourcesFolderForTests(QStringLiteral(ZV_TEST_RESOURCES_DIR));
    CoreEngine::SetSoundPlayerForTests([](const QString&) {});
    SceneDispatch::SetTraceForTests([this](const QString& line) { trace_ << line; });
    fakes_ = std::make_unique<GameFakes>();
    NewGame();
}

SceneTest::~SceneTest()
{
    // The window goes first, while the fakes and hooks still exist; the hooks have to be cleared
    // because two of them hold this object.
    window_.reset();
    fakes_.reset();
    SceneDispatch::SetTraceForTests({});
    CoreEngine::SetSoundPlayerForTests({});
    FolderItemExtension::SetResourcesFolderForTests({});
    CoreBasicUI::SetMsgBoxInterceptor({});
}

void SceneTest::NewGame()
{
    // Destroys the old window before the new one is built, so the two never overlap.
    window_.reset();
    window_ = std::make_unique<wndMain>();
    w().saveHealth = 100;
    w().SceneID = 2;
    w().saveIQPoints = 50;
    w().TextSpeed = 12000;
    // Last, to drop whatever was logged while building and setting up.
    trace_.clear();
}

void SceneTest::RunCases(const std::vector<RowCase>& cases)
{
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        if (c.given)
            c.given(w());
        // Set after given, so the table's scene wins over one set there.
        w().SceneID = c.scene;
        if (c.colour.any)
            EXPECT_TRUE(Click(QPoint(300, 200)));
        else
            EXPECT_TRUE(ClickOn(c.mask.isValid() ? c.mask : QVariant(Scenes::MaskIdOf(c.scene)), c.colour));
        EXPECT_EQ(Effects(), c.effects);
        if (c.then)
            c.then(w());
    }
}

// Needs the fake timer: with another type the cast gives null.
FakeTimer& SceneTest::fightTimer() { return *dynamic_cast<FakeTimer*>(w().tmrAlienFightback()); }

bool SceneTest::Click(QPoint pos) { return w().cvsGame_MouseDown(pos.x(), pos.y()); }

bool SceneTest::ClickOn(const QVariant& mask, Scenes::Colour colour)
{
    const auto spot = Spot(mask, colour);
    EXPECT_TRUE(spot) << "no " << colour.Name().toStdString() << " in mask " << mask.toString().toStdString();
    return spot && Click(*spot);
}

bool SceneTest::ClickOnBoth(const QVariant& mask, Scenes::Colour colour, const QVariant& alsoMask,
                            Scenes::Colour alsoColour)
{
    const auto spot = Spot(mask, colour, std::make_pair(alsoMask, alsoColour));
    EXPECT_TRUE(spot) << "no common spot of masks " << mask.toString().toStdString() << " and "
                      << alsoMask.toString().toStdString();
    return spot && Click(*spot);
}

bool SceneTest::Use(int slot) { return w().cvsItem_MouseDown(slot, 1, 1); }

QStringList SceneTest::Trace()
{
    // Swapping hands over the lines and leaves the log empty for the next read.
    QStringList lines;
    lines.swap(trace_);
    return lines;
}

QStringList SceneTest::Effects()
{
    QStringList picked;
    // Goes through Trace, so the mask lines are used up as well and cannot be read afterwards.
    for (const QString& line : Trace())
        if (!line.startsWith(QStringLiteral("mask ")))
            picked << line;
    return picked;
}

void SceneTest::UseOwnMask(const QVariant& id, const QImage& mask)
{
    // The first call switches to a new temporary folder for the rest of the test; masks not
    // written there are no longer found.
    if (!ownResources_) {
        ownResources_ = std::make_unique<QTemporaryDir>();
        QDir(ownResources_->path()).mkpath(QStringLiteral("Scenes"));
        FolderItemExtension::SetResourcesFolderForTests(ownResources_->path());
    }
    ASSERT_TRUE(mask.save(PictureFile(ownResources_->path(), id)));
}

QImage SceneTest::FlatMask(const QColor& colour, QSize size)
{
    QImage mask(size, QImage::Format_ARGB32);
    mask.fill(colour);
    return mask;
}

const GameData::SceneLayout& SceneTest::Layout()
{
    static const GameData::SceneLayout layout = [] {
        GameData::SceneLayout l;
        QString error;
        EXPECT_TRUE(l.LoadFolder(QStringLiteral(ZV_SOURCE_DIR "/resources/scenes"), &error))
            << error.toStdString();
        return l;
    }();
    return layout;
}

bool SceneTest::Shows(const QString& pictureId)
{
    const QImage picture(QStringLiteral(ZV_TEST_RESOURCES_DIR "/Scenes/") + GameData::SceneLayout::PictureStem(pictureId)
                         + QStringLiteral(".png"));
    EXPECT_FALSE(picture.isNull()) << pictureId.toStdString();
    // Both sides are converted to one format, so the comparison is about pixels and not storage.
    return w().CurrentPicture
        && w().CurrentPicture->Pic.convertToFormat(QImage::Format_ARGB32) == picture.convertToFormat(QImage::Format_ARGB32);
}

std::optional<QPoint> SceneTest::Spot(const QVariant& mask, Scenes::Colour colour,
                                      const std::optional<std::pair<QVariant, Scenes::Colour>>& also)
{
    if (also)
        return Layout().ClickPoint(mask.toString(), colour.rgb, also->first.toString(), also->second.rgb);
    return Layout().ClickPoint(mask.toString(), colour.rgb);
}
