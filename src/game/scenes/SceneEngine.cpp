/*
 * Turns clicks, item use, turns and keys into changes of the game state and calls on the host. A
 * click finds the block of the current scene, draws its masks into a scratch picture and compares
 * the pixel under the click with the rows; an item use takes the first fitting rule of its slot.
 * Both hand their effects to Run, which carries them out in order, so a later effect sees the
 * state an earlier one left.
 */
#include "game/scenes/SceneEngine.h"

#include "game/scenes/SceneHost.h"

#include <QImage>
#include <QPainter>

namespace Scenes {

namespace {

// Returns the first block that lists the scene, or null when none does. The pointer stays valid
// because AllRegions hands out one static list.
const SceneBlock* FindBlock(qint64 scene)
{
    for (const Region& region : AllRegions())
        for (const SceneBlock& block : region.scenes)
            for (qint64 id : block.ids)
                if (id == scene)
                    return &block;
    return nullptr;
}

// Pixels outside the picture stay transparent, so they match no colour.
QRgb PixelAt(const QImage& picture, QPoint pos)
{
    return picture.valid(pos) ? picture.pixel(pos) : qRgba(0, 0, 0, 0);
}

// Carries out one effect; which fields of it count depends on its kind. None of the kinds ends the
// list, so effects placed after a Die or MoveTo still run.
void RunEffect(SceneHost& host, const Effect& e)
{
    GameState& s = host.state();
    switch (e.kind) {
    case Effect::Kind::MoveTo:
        // The scene number must change before the redraw, or the old scene would be drawn again.
        s.SceneID = e.number;
        host.redrawGame();
        break;
    case Effect::Kind::SetScene:
        s.SceneID = e.number;
        break;
    case Effect::Kind::Sound:
        host.playSound(int(e.number));
        break;
    case Effect::Kind::Say:
        host.speakCharacter(LineOf(e.text), e.speaker, e.text);
        break;
    case Effect::Kind::Die:
        KillPlayer(host, LineOf(e.text), e.text);
        break;
    case Effect::Kind::Take:
        s.saveItem.at(size_t(e.number)) = e.text;
        break;
    case Effect::Kind::Award:
        s.saveIQPoints += e.number;
        host.redrawToolbar();
        break;
    case Effect::Kind::Hurt:
        s.saveHealth -= e.number;
        host.redrawHealth();
        break;
    case Effect::Kind::Narrate:
        host.loadSpeech(e.text);
        break;
    case Effect::Kind::Music:
        host.loadMusic(e.text, e.name);
        break;
    case Effect::Kind::StopMusic:
        host.stopMusic();
        break;
    case Effect::Kind::SetFlag:
        s.*e.flag = e.number != 0;
        break;
    case Effect::Kind::Count:
        s.*e.counter += 1;
        break;
    case Effect::Kind::SetCounter:
        s.*e.counter = e.number;
        break;
    case Effect::Kind::Append:
        s.*e.entry += e.text;
        break;
    case Effect::Kind::SetEntry:
        s.*e.entry = e.text;
        break;
    case Effect::Kind::RedrawScene:
        host.redrawGame();
        break;
    case Effect::Kind::RedrawToolbar:
        host.redrawToolbar();
        break;
    case Effect::Kind::RedrawHealth:
        host.redrawHealth();
        break;
    case Effect::Kind::StartFightTimer:
        host.startFightTimer(e.number);
        break;
    case Effect::Kind::StopFightTimer:
        host.stopFightTimer();
        break;
    case Effect::Kind::Call:
        if (e.procedure.run)
            e.procedure.run(host);
        break;
    case Effect::Kind::If:
        // The condition is tested when the effect is reached, so it sees changes made by earlier
        // effects of the same list.
        Run(host, e.when.Holds(s) ? e.then : e.otherwise);
        break;
    }
}

} // namespace

void Run(SceneHost& host, const Effects& effects)
{
    for (const Effect& e : effects)
        RunEffect(host, e);
}

void RunClick(SceneHost& host, QPoint pos)
{
    // A click during the movie only stops it; the scene underneath does not receive that click.
    if (host.isPlayingMovie()) {
        host.stopMovie(false);
        return;
    }

    // The scratch picture lives for this click only; masks are drawn into it
    // one over the other, so a later test sees an overlay's colour.
    const QSize size = host.sceneViewSize();
    if (size.isEmpty())
        return;
    QImage scratch(size, QImage::Format_ARGB32);
    if (scratch.isNull())
        return;
    // A new QImage holds undefined pixels; filling it makes undrawn places transparent, so that
    // only Any matches them.
    scratch.fill(Qt::transparent);

    // The block is chosen once: a move inside a rule does not run the new
    // scene's rules in the same click.
    const SceneBlock* block = FindBlock(host.state().SceneID);
    if (!block)
        return;

    // Guards and row conditions are tested against the state as it is now, including changes made
    // by an earlier test of this click. A match ends only its own test; the following tests still
    // run.
    for (const MaskTest& test : block->tests) {
        if (!test.guard.Holds(host.state()))
            continue;
        if (test.mask.isValid()) {
            const QImage mask = host.picture(test.mask);
            QPainter painter(&scratch);
            painter.drawImage(QPoint(0, 0), mask);
        }
        const QRgb pixel = PixelAt(scratch, pos);
        for (const Row& row : test.rows) {
            if (row.colour.Matches(pixel) && row.when.Holds(host.state())) {
                Run(host, row.effects);
                // Without this break one click could run two rows: in scene 1003 the first row
                // raises ClickLightBeam from 0 to 1, and the unconditional row below it would
                // match as well.
                break;
            }
        }
    }
    Run(host, block->finally);
}

// Returning right after the first match matters because effects change what later rules test:
// drinking the Filled Mug leaves an Empty Mug, which in scene 14002 would at once be filled with
// ooze by the next rule.
bool RunItem(SceneHost& host, int slot)
{
    if (slot < 0 || slot >= GameState::kShownItemSlots)
        return false;
    for (const Region& region : AllRegions()) {
        for (const ItemRule& rule : region.items) {
            if (rule.slot == slot && rule.when.Holds(host.state())) {
                Run(host, rule.effects);
                return rule.handled;
            }
        }
    }
    return false;
}

bool RunTurn(SceneHost& host, Turn turn)
{
    for (const Region& region : AllRegions())
        if (region.turn && region.turn(host, turn))
            return true;
    return false;
}

bool RunKey(SceneHost& host, const QString& key)
{
    for (const Region& region : AllRegions())
        if (region.key && region.key(host, key))
            return true;
    return false;
}

// Scene and health are set to 0 before the redraw so that it shows the death. DrinkWater relies on
// scene 0 to tell that the player is dead.
void KillPlayer(SceneHost& host, const QString& text, const QString& voiceFile)
{
    host.stopFightTimer();
    host.stopMusic();
    host.playSound(4);
    host.state().SceneID = 0;
    host.state().saveHealth = 0;
    host.redrawGame();
    host.speakCharacter(text, kHero, voiceFile);
}

} // namespace Scenes
