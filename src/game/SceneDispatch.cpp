/*
 * Carries input from a game window into the scene rules. Clicks, keys, turns and the timer each
 * wrap the window in a WndMainHost on the stack and hand it to a function in Scenes, which acts on
 * the window through that host. Nothing is kept between calls, as the host holds only a reference.
 */
#include "game/SceneDispatch.h"

#include "game/WndMainHost.h"
#include "game/scenes/InventoryHotspots.h"
#include "game/scenes/SceneEngine.h"
#include "game/wndMain.h"

using Scenes::WndMainHost;

namespace SceneDispatch {

void SetTraceForTests(std::function<void(const QString& line)> trace)
{
    WndMainHost::SetTrace(std::move(trace));
}

void MouseDown(wndMain& w, QPoint pos)
{
    WndMainHost host(w);
    Scenes::RunClick(host, pos);
}

bool ItemMouseDown(wndMain& w, int slot)
{
    WndMainHost host(w);
    return Scenes::RunItem(host, slot);
}

bool KeyDown(wndMain& w, const QString& key)
{
    WndMainHost host(w);
    return Scenes::RunKey(host, key);
}

// Goes through the window's own method, so the fight rule has one entry whichever way it is
// reached.
void FightTimerFired(wndMain& w) { w.tmrAlienFightback_Action(); }

} // namespace SceneDispatch

// The window's scene-rule methods: the rules run on the window they belong to.

void wndMain::KillPlayer(const QString& text, const QString& file)
{
    WndMainHost host(*this);
    Scenes::KillPlayer(host, text, file);
}

void wndMain::TurnLeft()
{
    WndMainHost host(*this);
    Scenes::RunTurn(host, Scenes::Turn::Left);
}

void wndMain::TurnRight()
{
    WndMainHost host(*this);
    Scenes::RunTurn(host, Scenes::Turn::Right);
}

// WndMainHost::handleClickSeawater also lands here, so a second host may wrap the same window
// while the first is still in use.
void wndMain::HandleClickSeawater()
{
    WndMainHost host(*this);
    Scenes::HandleClickSeawater(host);
}

void wndMain::HandlePickupDesertGoo()
{
    WndMainHost host(*this);
    Scenes::HandlePickupDesertGoo(host);
}

void wndMain::HandleClickMelchite()
{
    WndMainHost host(*this);
    Scenes::HandleClickMelchite(host);
}

void wndMain::tmrAlienFightback_Action()
{
    WndMainHost host(*this);
    Scenes::FightTimerExpired(host);
}
