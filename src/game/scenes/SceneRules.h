#pragma once

#include "game/scenes/GameState.h"

#include <QRgb>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <vector>

namespace Scenes {

class SceneHost;

// The vocabulary every scene rule is written in. A region file holds tables of
// these values (see SceneEngine.h for how a click walks them); the few scenes
// that are numbered step procedures are named functions that run the same
// effects (Run in SceneEngine.h).

// ---- Hotspot colours -------------------------------------------------------

// A mask pixel matches a colour only when it is fully opaque and its red,
// green and blue are exactly the listed ones; Any matches every pixel,
// transparent ones included (scenes without a mask, "any other colour" rows).
struct Colour {
    QRgb rgb = 0;
    bool any = false;
    bool Matches(QRgb pixel) const;
    QString Name() const;
};

constexpr Colour Rgb(int r, int g, int b) { return Colour{qRgb(r, g, b), false}; }
inline constexpr Colour Black = Rgb(0, 0, 0);
inline constexpr Colour Red = Rgb(255, 0, 0);
inline constexpr Colour Green = Rgb(0, 255, 0);
inline constexpr Colour Blue = Rgb(0, 0, 255);
inline constexpr Colour Yellow = Rgb(255, 255, 0);
inline constexpr Colour Magenta = Rgb(255, 0, 255);
inline constexpr Colour Cyan = Rgb(0, 255, 255);
inline constexpr Colour White = Rgb(255, 255, 255);
inline constexpr Colour Any = Colour{0, true};

// ---- Conditions ------------------------------------------------------------

using Flag = bool GameState::*;
using Counter = qint64 GameState::*;
using Entry = QString GameState::*;

// A test on the game state; a default-made condition always holds.
class Condition {
public:
    Condition() = default;
    explicit Condition(std::function<bool(const GameState&)> test) : test_(std::move(test)) {}
    bool Holds(const GameState& s) const { return !test_ || test_(s); }

private:
    std::function<bool(const GameState&)> test_;
};

Condition FlagIs(Flag flag, bool value);
Condition CounterIs(Counter counter, qint64 value);
Condition SlotIs(int slot, const QString& item);  // item "" is the empty slot
Condition SceneIs(std::initializer_list<qint64> scenes);
Condition HealthAtMost(qint64 value);
Condition HealthBelow(qint64 value);
Condition operator!(const Condition& c);
Condition operator&&(const Condition& a, const Condition& b);
Condition operator||(const Condition& a, const Condition& b);

// ---- Effects ---------------------------------------------------------------

// A scene rule that is a step procedure rather than a table row.
struct Procedure {
    const char* name = nullptr;
    void (*run)(SceneHost&) = nullptr;
};

struct Effect;
using Effects = std::vector<Effect>;

struct Effect {
    enum class Kind {
        MoveTo,         // SceneID := number; RedrawGame
        SetScene,       // SceneID := number (no redraw)
        Sound,          // GetPlaySound(number); the door sound is 1
        Say,            // SpeakCharacter(the script's line of `text`, speaker, `text`)
        Die,            // KillPlayer(the script's line of `text`, `text`)
        Take,           // saveItem[number] := text ("" empties the slot)
        Award,          // saveIQPoints += number; RedrawToolbar
        Hurt,           // saveHealth -= number; RedrawHealth
        Narrate,        // LoadSpeech(text)
        Music,          // LoadMusic(text, name)
        StopMusic,      // CoreEngine.StopMusic
        SetFlag,        // flag := number != 0
        Count,          // counter += 1
        SetCounter,     // counter := number
        Append,         // entry += text
        SetEntry,       // entry := text
        RedrawScene,    // RedrawGame
        RedrawToolbar,
        RedrawHealth,
        StartFightTimer,  // Period := number, then RunMode := single
        StopFightTimer,   // RunMode := off
        Call,             // a named step procedure
        If,               // the `then` effects when `when` holds, else `otherwise`
    };

    Kind kind = Kind::RedrawScene;
    qint64 number = 0;
    int speaker = 0;
    QString text;  // voice file, item name, music file or appended letters
    QString name;  // music name
    Flag flag = nullptr;
    Counter counter = nullptr;
    Entry entry = nullptr;
    Procedure procedure;
    Condition when;
    Effects then;
    Effects otherwise;
};

Effect MoveTo(qint64 scene);
Effect SetScene(qint64 scene);
Effect DoorSound();
Effect Sound(int number);
Effect Say(const QString& voiceFile, int speaker = 0);
Effect Die(const QString& voiceFile);
Effect Take(int slot, const QString& item);
Effect Award(qint64 points);
Effect Hurt(qint64 health);
Effect Narrate(const QString& voiceFile);
Effect Music(const QString& file, const QString& name);
Effect StopMusic();
Effect Set(Flag flag);
Effect Clear(Flag flag);
Effect Count(Counter counter);
Effect SetCounter(Counter counter, qint64 value);
Effect Append(Entry entry, const QString& letters);
Effect SetEntry(Entry entry, const QString& value);
Effect RedrawScene();
Effect RedrawToolbar();
Effect RedrawHealth();
Effect StartFightTimer(qint64 periodMs);
Effect StopFightTimer();
Effect Call(Procedure procedure);
Effect If(Condition when, Effects then, Effects otherwise = {});

// The speaker numbers of SpeakCharacter.
inline constexpr int kHero = 0;
inline constexpr int kGovernor = 1;
inline constexpr int kAnnouncer = 2;

// ---- Scene blocks ----------------------------------------------------------

// One hotspot: the first row of a test whose colour matches the pixel and
// whose condition holds runs its effects.
struct Row {
    Colour colour;
    Condition when;
    Effects effects;
};

// One test of a click: when its guard holds, its mask (if any) is drawn over
// the click's scratch picture, the pixel under the click is read afresh and
// the rows are tried. A test without mask reads what earlier tests drew (or
// the untouched, transparent picture when none did).
struct MaskTest {
    Condition guard;
    QVariant mask;  // an integer or text picture id; invalid = draw nothing
    std::vector<Row> rows;
};

// The rules of one or more scene ids; its tests run one after the other on
// the same click, then the `finally` effects run whatever matched.
struct SceneBlock {
    std::vector<qint64> ids;
    std::vector<MaskTest> tests;
    Effects finally;
};

// The usual mask of a scene: its id plus 100, or minus 100 when negative.
qint64 MaskIdOf(qint64 scene);

// A scene with its usual mask.
SceneBlock Scene(qint64 id, std::vector<Row> rows);
// A scene whose mask breaks the rule (or an explicit list of tests).
SceneBlock Scene(qint64 id, QVariant mask, std::vector<Row> rows);
SceneBlock Scene(qint64 id, std::vector<MaskTest> tests, Effects finally = {});
// Scenes without mask: any click runs the effects.
SceneBlock AnyClick(std::vector<qint64> ids, Effects effects);
// A test with its own mask, run only while `guard` holds.
MaskTest Test(QVariant mask, std::vector<Row> rows, Condition guard = {});
// An item lying in the scene until taken: while `guard` holds (the item is
// still there) its overlay mask is drawn over the scratch picture and a black
// pixel runs the effects.
MaskTest Overlay(int overlayMask, Condition guard, Effects effects);

// ---- Inventory use ---------------------------------------------------------

// The first rule of the used slot whose condition holds runs; `handled` is the
// mouse-down handler's answer after it.
struct ItemRule {
    ItemRule(int slot, Condition when, Effects effects, bool handled = false)
        : slot(slot), when(std::move(when)), effects(std::move(effects)), handled(handled)
    {
    }
    int slot;
    Condition when;
    Effects effects;
    bool handled;
};

// ---- Regions ---------------------------------------------------------------

enum class Turn { Left, Right };

// One region of the world: its scene blocks, its inventory rules and, where
// the region has them, its own turn and key handling (each answers whether it
// took the event; the first region that does ends the search).
struct Region {
    Region(const char* name, std::vector<SceneBlock> scenes, std::vector<ItemRule> items = {})
        : name(name), scenes(std::move(scenes)), items(std::move(items))
    {
    }
    const char* name;
    std::vector<SceneBlock> scenes;
    std::vector<ItemRule> items;
    bool (*turn)(SceneHost&, Turn) = nullptr;
    bool (*key)(SceneHost&, const QString&) = nullptr;
};

} // namespace Scenes
