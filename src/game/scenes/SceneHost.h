#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QVariant>

struct GameState;

namespace Scenes {

// What the scene rules use of the game window: its game state, its drawing and
// speech, its fight timer and movie players, and the audio engine. The rules
// see the window only through this, so every effect the rules can have is
// listed in one place (and traced there for tests, see SceneDispatch).
class SceneHost {
public:
    virtual ~SceneHost() = default;

    virtual GameState& state() = 0;

    // The scene view, whose size the scratch picture of a click takes.
    virtual QSize sceneViewSize() = 0;
    // A picture of the folder "Scenes" at scale 1; a missing file is reported
    // to the player and gives a blank (transparent) picture.
    virtual QImage picture(const QVariant& id) = 0;

    virtual void redrawGame() = 0;
    virtual void redrawToolbar() = 0;
    virtual void redrawHealth() = 0;
    virtual void speakCharacter(const QString& text, int speaker, const QString& voiceFile) = 0;

    // The intro movie.
    virtual bool isPlayingMovie() = 0;
    virtual void stopMovie(bool alreadyStopped) = 0;
    // Finds the intro movie, stops voice, music and speech, gives the movie to
    // the movie player over the scene view and starts it. When there is no
    // movie the window beeps and logs, and nothing else changes.
    virtual void playIntroMovie() = 0;

    // The briefing: the narration is cut short and the music volume restored.
    virtual void stopVoiceActing() = 0;
    virtual void restoreMusicVolume() = 0;

    virtual void startFightTimer(qint64 periodMs) = 0;
    virtual void stopFightTimer() = 0;

    // The window's overridable hotspot methods (they come back to the rules
    // unless a subclass replaced them).
    virtual void handleClickSeawater() = 0;
    virtual void handlePickupDesertGoo() = 0;
    virtual void handleClickMelchite() = 0;

    // The audio engine.
    virtual void playSound(int number) = 0;
    virtual void loadSpeech(const QString& voiceFile) = 0;
    virtual void loadMusic(const QString& file, const QString& name) = 0;
    virtual void stopMusic() = 0;

    // The application's About window (the final screen's click).
    virtual void showAboutWindow() = 0;
};

} // namespace Scenes
