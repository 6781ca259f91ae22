#pragma once

#include "game/GameFakes.h"
#include "game/data/SceneLayout.h"
#include "game/scenes/SceneRules.h"
#include "game/wndMain.h"
#include "support/QStringPrinter.h"

#include <QImage>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{\n";
    for (const QString& s : l)
        *os << "  " << s.toStdString() << "\n";
    *os << "}";
}

// One click of a scene table: the state before, where the click falls (a
// colour of the scene's usual mask unless another mask is named; Any = a
// click in a scene without mask), the effects in order and the state after.
struct RowCase {
    const char* name;
    qint64 scene;
    std::function<void(GameState&)> given;
    Scenes::Colour colour;
    QStringList effects;
    std::function<void(const GameState&)> then = {};
    QVariant mask = {};
};

// A game window on the game's fakes (timers fired by hand, silent players and
// speech), at a new game,
// with the scene rules' trace, the sounds and every message box captured.
// Masks come from the generated resources unless a test gives its own; click
// points come from the scene-layout data the masks are drawn from.
class SceneTest : public ::testing::Test {
public:
    // The scene-layout data the generated masks are drawn from.
    static const GameData::SceneLayout& Layout();

protected:
    SceneTest();
    ~SceneTest() override;

    wndMain& w() { return *window_; }
    // A fresh window at a new game (scene 2, health 100, 50 points).
    void NewGame();
    // Each case on a fresh window.
    void RunCases(const std::vector<RowCase>& cases);
    FakeTimer& fightTimer();

    // Scene-view clicks and item uses through the window's own handlers.
    bool Click(QPoint pos);
    // A click on `colour` of mask `mask`; ClickOnBoth: on a point that has
    // `colour` in `mask` and `alsoColour` in `alsoMask` (overlapping hotspots).
    bool ClickOn(const QVariant& mask, Scenes::Colour colour);
    bool ClickOnBoth(const QVariant& mask, Scenes::Colour colour, const QVariant& alsoMask,
                     Scenes::Colour alsoColour);
    // A hotspot of the current scene's usual mask.
    bool ClickHere(Scenes::Colour colour) { return ClickOn(Scenes::MaskIdOf(w().SceneID), colour); }
    bool Use(int slot);

    // Everything since the last call, one line each (see SceneDispatch).
    QStringList Trace();
    // The same without the mask loads: what the player sees and hears.
    QStringList Effects();
    QStringList messages;

    // Small masks of the test's own: pictures written to a private resources
    // folder that replaces the generated one.
    void UseOwnMask(const QVariant& id, const QImage& mask);
    static QImage FlatMask(const QColor& colour, QSize size = QSize(587, 383));

    // Whether the scene view shows the generated picture `pictureId` whole
    // (the window drawing at scale 1).
    bool Shows(const QString& pictureId);

    static std::optional<QPoint> Spot(const QVariant& mask, Scenes::Colour colour,
                                      const std::optional<std::pair<QVariant, Scenes::Colour>>& also = {});

private:
    std::unique_ptr<GameFakes> fakes_;
    std::unique_ptr<wndMain> window_;
    QStringList trace_;
    std::unique_ptr<QTemporaryDir> ownResources_;
};
