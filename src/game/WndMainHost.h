/*
 * Lets the scene rules work against the SceneHost interface while their effects land on a real
 * window. An instance is cheap and holds no game data, so one can be made for a single call and
 * dropped afterwards.
 */
#pragma once

#include "game/scenes/SceneHost.h"

#include <functional>

class wndMain;

namespace Scenes {

// The scene rules' view of one game window (and of the audio engine, which
// acts on every game window).
class WndMainHost final : public SceneHost {
public:
    // The window is borrowed, not owned, and must outlive the host.
    explicit WndMainHost(wndMain& w) : w_(w) {}

    GameState& state() override;
    QSize sceneViewSize() override;
    QImage picture(const QVariant& id) override;
    void redrawGame() override;
    void redrawToolbar() override;
    void redrawHealth() override;
    void speakCharacter(const QString& text, int speaker, const QString& voiceFile) override;
    bool isPlayingMovie() override;
    void stopMovie(bool alreadyStopped) override;
    void playIntroMovie() override;
    void stopVoiceActing() override;
    void restoreMusicVolume() override;
    void startFightTimer(qint64 periodMs) override;
    void stopFightTimer() override;
    void handleClickSeawater() override;
    void handlePickupDesertGoo() override;
    void handleClickMelchite() override;
    void playSound(int number) override;
    void loadSpeech(const QString& voiceFile) override;
    void loadMusic(const QString& file, const QString& name) override;
    void stopMusic() override;
    void showAboutWindow() override;

    // Static because hosts come and go: one trace serves all of them, for every window, until it
    // is replaced; an empty function turns it off.
    static void SetTrace(std::function<void(const QString&)> trace);

private:
    wndMain& w_;
};

} // namespace Scenes
