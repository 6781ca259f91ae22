#pragma once

#include <QString>

#include <array>

// The whole game state. It lives in the game window (wndMain derives from it),
// exactly as long as the window is open; there is no separate game object.
// A newly made state is the state of a window not yet set up by a new game or
// a load: zeros, False and empty texts everywhere (scene 0 = the death scene).
struct GameState {
    // Inventory, one fixed slot per item; an empty text is an empty slot.
    // Slots 0 to 5 are shown in the toolbar, 6 to 9 are never filled in play.
    static constexpr int kItemSlots = 10;
    static constexpr int kShownItemSlots = 6;
    std::array<QString, kItemSlots> saveItem{};

    bool saveAccessedComputer = false;
    QString CompassDir;  // "North", "East", "South", "West" or empty; not saved
    bool saveUsedDevice = false;
    qint64 saveHealth = 0;
    bool saveUsedTeleporter = false;
    qint64 ClickFight = 0;
    bool saveFightingTvar = false;
    bool saveCarFixed = false;
    bool saveBeenFortress = false;
    QString EngineCode;
    bool savePosioned = false;
    bool saveKnowLiquid = false;
    bool saveKnowElectric = false;
    bool saveBotsDisabled = false;
    bool saveCorrodedDoor = false;
    bool saveCutPower = false;
    qint64 ClickOoze = 0;
    bool saveKilledSecurity = false;
    bool saveAlienMoved = false;
    bool saveBothKilled = false;
    qint64 SceneID = 0;
    qint64 TextSpeed = 0;  // milliseconds a speech bubble stays
    QString VortexShutdownCode;
    qint64 saveIQPoints = 0;
    qint64 ClickTouchBeam = 0;
    qint64 ClickTidalPool = 0;
    qint64 ClickHike = 0;
    qint64 ClickLightBeam = 0;
    qint64 ClickSeawater = 0;
    bool saveHasBeenCave = false;
    bool saveSeenEmptyRoom = false;
    bool saveNoAccomplish = false;
    qint64 ClickHammerGlass = 0;
    bool saveAlreadyFilledMug = false;
    qint64 ClickBurnt = 0;

    bool operator==(const GameState&) const = default;
};
