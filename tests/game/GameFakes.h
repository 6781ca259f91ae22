/*
 * Replaces the services a game window is built on with objects that a test can inspect and drive.
 * GameFakes installs factories through ScopedGameServices; a window built afterwards receives fake
 * timers and players and owns them, while GameFakes keeps plain pointers to the same objects. A
 * test looks one up, calls Fire or Finish to raise an event, and reads the public fields. Those
 * pointers are valid only as long as the owning window keeps its objects.
 */
#pragma once

#include "game/GameServices.h"

#include <QStringList>

#include <memory>
#include <vector>

// Fakes of the game window's timers, players and speech, recording what the
// window asks of them; tests fire timers and playback events by hand.

class FakeTimer : public GameTimer {
public:
    void SetPeriod(qint64 ms) override { period = ms; }
    qint64 Period() const override { return period; }
    // Counts every call, including one that sets Off or repeats the current mode.
    void SetRunMode(Mode m) override { mode = m; ++starts; }
    Mode RunMode() const override { return mode; }
    // Fires as the real timer would, if it runs.
    void Fire()
    {
        if (mode == Mode::Off)
            return;
        // A single-shot timer is switched off before its action runs, so an action that arms the
        // timer again is not undone afterwards.
        if (mode == Mode::Single)
            mode = Mode::Off;
        if (Action)
            Action();
    }
    qint64 period = 0;
    Mode mode = Mode::Off;
    int starts = 0;
};

class FakePlayer : public MoviePlayer {
public:
    explicit FakePlayer(PlayerKind k) : kind(k) {}
    void SetMovie(const QString& path) override { movie = path; }
    QString Movie() const override { return movie; }
    void Play() override
    {
        playing = true;
        ++plays;
        // Raised on every call, even if the player was already playing.
        if (PlaybackStarted)
            PlaybackStarted();
    }
    void Stop() override
    {
        // Each call is counted, but the event is raised only when playback really ends. Because
        // playing is cleared first, a handler that calls Stop again returns early instead of
        // recursing.
        ++stops;
        if (!playing)
            return;
        playing = false;
        if (PlaybackStopped)
            PlaybackStopped();
    }
    bool IsPlaying() const override { return playing; }
    double Position() const override { return position; }
    void SetPosition(double s) override { position = s; }
    double Rate() const override { return rate; }
    void SetRate(double r) override { rate = r; }
    int Volume() const override { return volume; }
    void SetVolume(int v) override { volume = v; }
    bool Repeat() const override { return repeat; }
    void SetRepeat(bool r) override { repeat = r; }
    QRect Geometry() const override { return geometry; }
    void SetGeometry(const QRect& r) override { geometry = r; }
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool e) override { enabled = e; }
    // The media reached its end by itself.
    void Finish()
    {
        // Unlike Stop, this leaves the stops count alone and raises the event even if nothing was
        // playing.
        playing = false;
        if (PlaybackStopped)
            PlaybackStopped();
    }

    PlayerKind kind;
    QString movie;
    bool playing = false;
    int plays = 0;
    int stops = 0;
    double position = 0, rate = 0;
    int volume = 0;
    bool repeat = false;
    QRect geometry;
    bool visible = false, enabled = true;
};

struct FakeSpeechLog {
    QStringList spoken;      // "voice|text" per synthesizer line, "system|text" per system call
    int stopped = 0;         // StopSpeaking calls
    int stopAll = 0;
};

// The log is shared with the engine, so a test can still read what was spoken after the voice
// itself has been destroyed.
class FakeVoice : public SpeechVoice {
public:
    FakeVoice(QString id, std::shared_ptr<FakeSpeechLog> log, bool starts)
        : id_(std::move(id)), log_(std::move(log)), starts_(starts) {}
    bool StartSpeakingString(const QString& text) override
    {
        // A refused line is not logged, so the log holds only speech that started.
        if (!starts_)
            return false;
        log_->spoken << id_ + "|" + text;
        return true;
    }
    void StopSpeaking() override { ++log_->stopped; }

private:
    QString id_;
    std::shared_ptr<FakeSpeechLog> log_;
    bool starts_;
};

class FakeSpeechEngine : public SpeechEngine {
public:
    QStringList AvailableVoices() override { return voices; }
    std::unique_ptr<SpeechVoice> MakeSynthesizer(const QString& id) override
    {
        // The flag is copied into the voice here; changing synthesizerStarts later affects only
        // voices made after that.
        return std::make_unique<FakeVoice>(id, log, synthesizerStarts);
    }
    void SystemSpeak(const QString& text) override { log->spoken << "system|" + text; }
    void StopAll() override { ++log->stopAll; }

    QStringList voices;
    bool synthesizerStarts = true;
    std::shared_ptr<FakeSpeechLog> log = std::make_shared<FakeSpeechLog>();
};

// Installs the fakes for every game window made while it lives.
class GameFakes {
public:
    GameFakes()
        : speech(std::make_shared<FakeSpeechEngine>()), scope_(Make(this))
    {
    }

    // Timers are numbered from 0 in the order of creation, across all windows; an index out of
    // range throws.
    FakeTimer* timer(int i) const { return timers.at(size_t(i)); }
    FakePlayer* player(PlayerKind k) const
    {
        // Searches from the newest player back, so with two windows the later one's player is
        // returned. The result is null if no player of that kind was made.
        for (auto it = players.rbegin(); it != players.rend(); ++it)
            if ((*it)->kind == k)
                return *it;
        return nullptr;
    }

    std::shared_ptr<FakeSpeechEngine> speech;
    std::vector<FakeTimer*> timers;     // owned by the windows
    std::vector<FakePlayer*> players;   // owned by the windows

private:
    static GameServices Make(GameFakes* self)
    {
        GameServices s;
        s.makeTimer = [self] {
            auto t = std::make_unique<FakeTimer>();
            // The plain pointer is stored before ownership passes to the caller.
            self->timers.push_back(t.get());
            return t;
        };
        s.makePlayer = [self](QWidget*, PlayerKind kind) {
            auto p = std::make_unique<FakePlayer>(kind);
            self->players.push_back(p.get());
            return p;
        };
        s.speech = [self] { return self->speech; };
        return s;
    }
    // Declared last, so it is built after the speech engine and the lists that the factories use,
    // and is destroyed before them.
    ScopedGameServices scope_;
};
