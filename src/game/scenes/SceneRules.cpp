/*
 * Builds the values that the rule tables consist of. The condition makers wrap a test in a closure
 * that reads the game state only when Holds is called, so tables can be built once and kept. The
 * effect makers only record a kind and its operands; nothing happens until the engine runs them.
 * The scene makers bring several short notations into the one SceneBlock shape that RunClick
 * walks.
 */
#include "game/scenes/SceneRules.h"

#include <algorithm>

namespace Scenes {

bool Colour::Matches(QRgb pixel) const
{
    if (any)
        return true;
    // The alpha test keeps an undrawn scratch pixel, which is transparent black, from counting as
    // Black.
    return qAlpha(pixel) == 255 && qRed(pixel) == qRed(rgb) && qGreen(pixel) == qGreen(rgb)
        && qBlue(pixel) == qBlue(rgb);
}

QString Colour::Name() const
{
    if (any)
        return QStringLiteral("any");
    return QStringLiteral("(%1,%2,%3)").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
}

// The member pointer names a field, not a value, so the condition follows the flag as it changes
// during play.
Condition FlagIs(Flag flag, bool value)
{
    return Condition([=](const GameState& s) { return s.*flag == value; });
}

Condition CounterIs(Counter counter, qint64 value)
{
    return Condition([=](const GameState& s) { return s.*counter == value; });
}

Condition SlotIs(int slot, const QString& item)
{
    // Item names compare without regard to case, as every text of the game does.
    return Condition([=](const GameState& s) {
        return s.saveItem.at(size_t(slot)).compare(item, Qt::CaseInsensitive) == 0;
    });
}

Condition SceneIs(std::initializer_list<qint64> scenes)
{
    // The array behind an initializer_list does not outlive the call, so the ids are copied into a
    // vector that the closure owns.
    std::vector<qint64> ids(scenes);
    return Condition([ids = std::move(ids)](const GameState& s) {
        return std::find(ids.begin(), ids.end(), s.SceneID) != ids.end();
    });
}

Condition HealthAtMost(qint64 value)
{
    return Condition([=](const GameState& s) { return s.saveHealth <= value; });
}

Condition HealthBelow(qint64 value)
{
    return Condition([=](const GameState& s) { return s.saveHealth < value; });
}

// The capture copies the condition, so a temporary may be passed in. Negating a default-made
// condition gives one that never holds.
Condition operator!(const Condition& c)
{
    return Condition([=](const GameState& s) { return !c.Holds(s); });
}

Condition operator&&(const Condition& a, const Condition& b)
{
    // Both operands are copied into the closure; the second is tested only when the first holds.
    return Condition([=](const GameState& s) { return a.Holds(s) && b.Holds(s); });
}

Condition operator||(const Condition& a, const Condition& b)
{
    return Condition([=](const GameState& s) { return a.Holds(s) || b.Holds(s); });
}

namespace {

// Fills the fields that many kinds share; makers that need a speaker, name, member pointer,
// procedure or branches set them afterwards, and the rest keep their defaults.
Effect Make(Effect::Kind kind, qint64 number = 0, const QString& text = {})
{
    Effect e;
    e.kind = kind;
    e.number = number;
    e.text = text;
    return e;
}

} // namespace

Effect MoveTo(qint64 scene) { return Make(Effect::Kind::MoveTo, scene); }
Effect SetScene(qint64 scene) { return Make(Effect::Kind::SetScene, scene); }
Effect DoorSound() { return Make(Effect::Kind::Sound, 1); }
Effect Sound(int number) { return Make(Effect::Kind::Sound, number); }

Effect Say(const QString& voiceFile, int speaker)
{
    Effect e = Make(Effect::Kind::Say, 0, voiceFile);
    e.speaker = speaker;
    return e;
}

Effect Die(const QString& voiceFile) { return Make(Effect::Kind::Die, 0, voiceFile); }
Effect Take(int slot, const QString& item) { return Make(Effect::Kind::Take, slot, item); }
Effect Award(qint64 points) { return Make(Effect::Kind::Award, points); }
Effect Hurt(qint64 health) { return Make(Effect::Kind::Hurt, health); }
Effect Narrate(const QString& voiceFile) { return Make(Effect::Kind::Narrate, 0, voiceFile); }

Effect Music(const QString& file, const QString& name)
{
    Effect e = Make(Effect::Kind::Music, 0, file);
    e.name = name;
    return e;
}

Effect StopMusic() { return Make(Effect::Kind::StopMusic); }

// Set and Clear share the kind SetFlag and differ only in the number, 1 or 0, which the engine
// turns into the flag's value.
Effect Set(Flag flag)
{
    Effect e = Make(Effect::Kind::SetFlag, 1);
    e.flag = flag;
    return e;
}

Effect Clear(Flag flag)
{
    Effect e = Make(Effect::Kind::SetFlag, 0);
    e.flag = flag;
    return e;
}

Effect Count(Counter counter)
{
    Effect e = Make(Effect::Kind::Count);
    e.counter = counter;
    return e;
}

Effect SetCounter(Counter counter, qint64 value)
{
    Effect e = Make(Effect::Kind::SetCounter, value);
    e.counter = counter;
    return e;
}

Effect Append(Entry entry, const QString& letters)
{
    Effect e = Make(Effect::Kind::Append, 0, letters);
    e.entry = entry;
    return e;
}

Effect SetEntry(Entry entry, const QString& value)
{
    Effect e = Make(Effect::Kind::SetEntry, 0, value);
    e.entry = entry;
    return e;
}

Effect RedrawScene() { return Make(Effect::Kind::RedrawScene); }
Effect RedrawToolbar() { return Make(Effect::Kind::RedrawToolbar); }
Effect RedrawHealth() { return Make(Effect::Kind::RedrawHealth); }
Effect StartFightTimer(qint64 periodMs) { return Make(Effect::Kind::StartFightTimer, periodMs); }
Effect StopFightTimer() { return Make(Effect::Kind::StopFightTimer); }

Effect Call(Procedure procedure)
{
    Effect e = Make(Effect::Kind::Call);
    e.procedure = procedure;
    return e;
}

// The branches are whole effect lists and may hold further If effects, since the engine runs them
// through Run again. Without an `otherwise` list a failed condition does nothing.
Effect If(Condition when, Effects then, Effects otherwise)
{
    Effect e = Make(Effect::Kind::If);
    e.when = std::move(when);
    e.then = std::move(then);
    e.otherwise = std::move(otherwise);
    return e;
}

// Moves away from zero on both sides: 1004 gives 1104 and -2504 gives -2604.
qint64 MaskIdOf(qint64 scene) { return scene < 0 ? scene - 100 : scene + 100; }

SceneBlock Scene(qint64 id, std::vector<Row> rows)
{
    return Scene(id, QVariant(MaskIdOf(id)), std::move(rows));
}

// Wraps the rows in a single test with an empty guard, so the mask is drawn on each click in the
// scene, and adds no closing effects.
SceneBlock Scene(qint64 id, QVariant mask, std::vector<Row> rows)
{
    return SceneBlock{{id}, {MaskTest{{}, std::move(mask), std::move(rows)}}, {}};
}

SceneBlock Scene(qint64 id, std::vector<MaskTest> tests, Effects finally)
{
    return SceneBlock{{id}, std::move(tests), std::move(finally)};
}

// The invalid mask id draws nothing, so the pixel stays transparent; the row therefore needs Any,
// which matches without looking at the pixel.
SceneBlock AnyClick(std::vector<qint64> ids, Effects effects)
{
    return SceneBlock{std::move(ids), {MaskTest{{}, {}, {Row{Any, {}, std::move(effects)}}}}, {}};
}

MaskTest Test(QVariant mask, std::vector<Row> rows, Condition guard)
{
    return MaskTest{std::move(guard), std::move(mask), std::move(rows)};
}

// The guard normally asks whether the item is still missing from its slot. Once Take has filled
// the slot, as with the hammer in slot 0, the guard fails and the next click neither draws the
// overlay nor gives the item again.
MaskTest Overlay(int overlayMask, Condition guard, Effects effects)
{
    return MaskTest{std::move(guard), QVariant(overlayMask), {Row{Black, {}, std::move(effects)}}};
}

} // namespace Scenes
