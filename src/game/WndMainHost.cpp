/*
 * Turns what the scene rules ask for into calls on one game window or on the audio engine. Most
 * effects first write a line to a shared trace and then act, so the trace keeps the order in which
 * the rules caused them. Plain queries and the three handle methods write no line of their own.
 */
#include "game/WndMainHost.h"

#include "core/CoreBasicUI.h"
#include "game/CoreEngine.h"
#include "game/wndMain.h"

namespace Scenes {

namespace {

// A function-local static is built on first use, so the trace can be set or read at any point of
// start-up.
std::function<void(const QString&)>& Trace()
{
    static std::function<void(const QString&)> trace;
    return trace;
}

void Note(const QString& line)
{
    // Calling an empty std::function throws, so without a trace the line is dropped.
    if (Trace())
        Trace()(line);
}

} // namespace

void WndMainHost::SetTrace(std::function<void(const QString&)> trace) { Trace() = std::move(trace); }

// The window is itself a GameState, so what the rules write here changes the live game at once,
// with no copy to store back.
GameState& WndMainHost::state() { return w_; }

// Without a canvas the result is a default QSize, which is -1 by -1 and counts as invalid.
QSize WndMainHost::sceneViewSize() { return w_.cvsGame() ? w_.cvsGame()->size() : QSize(); }

QImage WndMainHost::picture(const QVariant& id)
{
    Note("mask " + id.toString());
    return w_.GetPicture(id, 1);
}

void WndMainHost::redrawGame()
{
    Note("redraw game " + QString::number(w_.SceneID));
    w_.RedrawGame();
}

void WndMainHost::redrawToolbar()
{
    Note("redraw toolbar " + QString::number(w_.saveIQPoints));
    w_.RedrawToolbar();
}

void WndMainHost::redrawHealth()
{
    Note("redraw health " + QString::number(w_.saveHealth));
    w_.RedrawHealth();
}

void WndMainHost::speakCharacter(const QString& text, int speaker, const QString& voiceFile)
{
    Note(QStringLiteral("say %1 %2").arg(speaker).arg(voiceFile));
    w_.SpeakCharacter(text, speaker, voiceFile);
}

bool WndMainHost::isPlayingMovie() { return w_.IsPlayingMovie; }

void WndMainHost::stopMovie(bool alreadyStopped)
{
    Note(QStringLiteral("movie stop"));
    w_.StopMovie(alreadyStopped);
}

void WndMainHost::playIntroMovie()
{
    Note(QStringLiteral("movie start"));
    w_.StartIntroMovie();
}

void WndMainHost::stopVoiceActing()
{
    Note(QStringLiteral("voice stop"));
    // The line above is traced even when the window has no voice player.
    if (MoviePlayer* voice = w_.movVoiceActing())
        voice->Stop();
}

// The music goes back to the preference's level in every game window, as it
// does when a voice line ends.
void WndMainHost::restoreMusicVolume()
{
    // One line is traced however many windows are open.
    Note(QStringLiteral("music volume"));
    for (wndMain* window : CoreEngine::GameWindows())
        if (MoviePlayer* music = window->movMusic())
            music->SetVolume(CoreEngine::GetVolumeLevel());
}

void WndMainHost::startFightTimer(qint64 periodMs)
{
    Note("timer start " + QString::number(periodMs));
    if (GameTimer* timer = w_.tmrAlienFightback()) {
        // The period goes first because setting the mode starts the count. With 3000 the timer
        // fires once, three seconds from now, and a call while it is running starts the wait
        // again.
        timer->SetPeriod(periodMs);
        timer->SetRunMode(GameTimer::Mode::Single);
    }
}

void WndMainHost::stopFightTimer()
{
    Note(QStringLiteral("timer off"));
    if (GameTimer* timer = w_.tmrAlienFightback())
        timer->SetRunMode(GameTimer::Mode::Off);
}

// These go back through the window, whose method builds a new host and runs the rule; the effects
// of that rule are then traced one by one.
void WndMainHost::handleClickSeawater() { w_.HandleClickSeawater(); }
void WndMainHost::handlePickupDesertGoo() { w_.HandlePickupDesertGoo(); }
void WndMainHost::handleClickMelchite() { w_.HandleClickMelchite(); }

void WndMainHost::playSound(int number)
{
    Note("sound " + QString::number(number));
    CoreEngine::GetPlaySound(number);
}

void WndMainHost::loadSpeech(const QString& voiceFile)
{
    Note("narrate " + voiceFile);
    CoreEngine::LoadSpeech(voiceFile);
}

void WndMainHost::loadMusic(const QString& file, const QString& name)
{
    Note("music " + file + " " + name);
    CoreEngine::LoadMusic(file, name);
}

void WndMainHost::stopMusic()
{
    Note(QStringLiteral("music stop"));
    CoreEngine::StopMusic();
}

void WndMainHost::showAboutWindow()
{
    Note(QStringLiteral("about window"));
    CoreBasicUI::ShowAboutWindow();
}

} // namespace Scenes
