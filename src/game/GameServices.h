#pragma once

#include "platform/SpeechEngine.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// The game window's timers, media players and speech go through these small
// interfaces so that a test can drive the window offscreen with fakes. The
// real ones (GameServices::Qt) are QTimer, QMediaPlayer and QTextToSpeech (the
// speech interfaces are in platform/, shared with the text controls).

// A window-owned timer: a period in milliseconds and a run mode.
class GameTimer {
public:
    enum class Mode { Off, Single, Multiple };
    virtual ~GameTimer() = default;

    virtual void SetPeriod(qint64 ms) = 0;
    virtual qint64 Period() const = 0;
    // Single fires once and then turns itself Off; setting a mode restarts the
    // count from now.
    virtual void SetRunMode(Mode mode) = 0;
    virtual Mode RunMode() const = 0;

    // Run when the timer fires (set by the owning window).
    std::function<void()> Action;
};

// A hidden movie player of the game window: music, voice lines, intro movie.
// A "movie" is a media file path; an empty path means the player holds none.
class MoviePlayer {
public:
    virtual ~MoviePlayer() = default;

    virtual void SetMovie(const QString& path) = 0;
    virtual QString Movie() const = 0;
    bool HasMovie() const { return !Movie().isEmpty(); }

    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;

    virtual double Position() const = 0;  // seconds
    virtual void SetPosition(double seconds) = 0;
    virtual double Rate() const = 0;
    virtual void SetRate(double rate) = 0;
    virtual int Volume() const = 0;  // 0 to 100
    virtual void SetVolume(int volume) = 0;
    virtual bool Repeat() const = 0;
    virtual void SetRepeat(bool repeat) = 0;

    // Where the player sits in the window (only the intro movie is ever shown).
    virtual QRect Geometry() const = 0;
    virtual void SetGeometry(const QRect& r) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;

    // Playback events, delivered on the main thread.
    std::function<void()> PlaybackStarted;
    std::function<void()> PlaybackStopped;
    // The file was found and opened but cannot be played (damaged, or no decoder
    // for it): reported once per file, after SetMovie, with the player's reason.
    std::function<void(const QString& reason)> MediaFailed;
};

enum class PlayerKind { VoiceActing, Music, Movie };

struct GameServices {
    std::function<std::unique_ptr<GameTimer>()> makeTimer;
    // `window` is the game window; a player that shows video parents its
    // widget to it.
    std::function<std::unique_ptr<MoviePlayer>(QWidget* window, PlayerKind)> makePlayer;
    std::function<std::shared_ptr<SpeechEngine>()> speech;

    // The real services.
    static GameServices Qt();
    // What new game windows use; Qt() unless a test replaced it.
    static GameServices& Current();
};

// Replaces GameServices::Current() for the lifetime of the object (tests).
class ScopedGameServices {
public:
    explicit ScopedGameServices(GameServices services);
    ~ScopedGameServices();
    ScopedGameServices(const ScopedGameServices&) = delete;
    ScopedGameServices& operator=(const ScopedGameServices&) = delete;

private:
    GameServices saved_;
};
