/*
 * Supplies the Qt implementations of the game's timers and media players, and holds the set of
 * services in use. Callers get factories from GameServices::Current, and a ScopedGameServices
 * swaps that set for the length of a scope. A media player keeps its volume, repeat, geometry,
 * visibility and enabled state in fields, so these can be set before the underlying QMediaPlayer
 * exists; Player creates it on demand and applies them. Playback and error signals from Qt are
 * passed on through the callbacks PlaybackStarted, PlaybackStopped and MediaFailed.
 */
#include "game/GameServices.h"

#include "base/DebugLog.h"
#include "platform/SpeechSynthesizerTVL.h"

#include <QAudioOutput>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

namespace {

class QtGameTimer final : public GameTimer {
public:
    QtGameTimer()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The mode goes to Off before Action runs, so Action sees a finished timer and may
            // start it again; resetting afterwards would cancel that restart.
            if (mode_ == Mode::Single) {
                mode_ = Mode::Off;
                timer_.stop();
            }
            if (Action)
                Action();
        });
    }

    void SetPeriod(qint64 ms) override
    {
        period_ = ms;
        // QTimer takes an int, so the interval is clamped while Period keeps the requested value:
        // -5 runs with 0 but reads back as -5.
        timer_.setInterval(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
    }
    qint64 Period() const override { return period_; }

    void SetRunMode(Mode mode) override
    {
        mode_ = mode;
        if (mode == Mode::Off) {
            timer_.stop();
            return;
        }
        timer_.setSingleShot(mode == Mode::Single);
        timer_.start();
    }
    Mode RunMode() const override { return mode_; }

private:
    QTimer timer_;
    qint64 period_ = 0;
    Mode mode_ = Mode::Off;
};

const QString kMediaSilent = QStringLiteral("Media plays silently: no audio output device.");

// QMediaPlayer is made on first use: constructing one starts the media
// back end, which must not slow the opening of the game window.
class QtMoviePlayer final : public MoviePlayer {
public:
    QtMoviePlayer(QWidget* window, PlayerKind kind) : window_(window), kind_(kind) {}

    void SetMovie(const QString& path) override
    {
        movie_ = path;
        // A new path gets a fresh chance to report a failure, even if the previous one had failed.
        failed_ = false;
        if (path.isEmpty()) {
            if (player_)
                player_->setSource(QUrl());
            return;
        }
        // Without an audio device sound-only media are only remembered: the
        // back end would fail on every one of them.
        if (kind_ != PlayerKind::Movie && !AudioOutputPresent(kMediaSilent))
            return;
        Player()->setSource(QUrl::fromLocalFile(path));
    }
    QString Movie() const override { return movie_; }

    void Play() override
    {
        if (movie_.isEmpty())
            return;
        // Repeats the check from SetMovie so that Play does not create a player for sound-only
        // media when there is no device.
        if (kind_ != PlayerKind::Movie && !AudioOutputPresent(kMediaSilent))
            return;
        Player()->play();
    }
    void Stop() override
    {
        if (player_)
            player_->stop();
    }
    bool IsPlaying() const override
    {
        return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
    }

    // QMediaPlayer counts milliseconds, so 1500 there is 1.5 here. Before the player exists the
    // last set value is returned.
    double Position() const override { return player_ ? player_->position() / 1000.0 : position_; }
    void SetPosition(double seconds) override
    {
        position_ = seconds;
        if (player_)
            player_->setPosition(qint64(seconds * 1000.0));
    }
    double Rate() const override { return rate_; }
    void SetRate(double rate) override
    {
        rate_ = rate;
        // A rate of 0 is the stopped player's rate; QMediaPlayer has no such state.
        if (player_ && rate > 0)
            player_->setPlaybackRate(rate);
    }
    int Volume() const override { return volume_; }
    void SetVolume(int volume) override
    {
        // The 0 to 100 scale maps to Qt's 0.0 to 1.0, so 40 becomes 0.4, and 150 is held at 100.
        // audio_ stays null until Player runs with an output device present.
        volume_ = std::clamp(volume, 0, 100);
        if (audio_)
            audio_->setVolume(float(volume_) / 100.0f);
    }
    bool Repeat() const override { return repeat_; }
    void SetRepeat(bool repeat) override
    {
        repeat_ = repeat;
        if (player_)
            player_->setLoops(repeat ? QMediaPlayer::Infinite : 1);
    }

    QRect Geometry() const override { return geometry_; }
    void SetGeometry(const QRect& r) override
    {
        geometry_ = r;
        if (video_)
            video_->setGeometry(r);
    }
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override
    {
        visible_ = visible;
        // Showing forces creation, because the video widget is made inside Player; hiding a player
        // not yet created only records the flag.
        if (visible)
            Player();
        if (video_) {
            video_->setVisible(visible);
            if (visible)
                video_->raise();
        }
    }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override
    {
        enabled_ = enabled;
        if (video_)
            video_->setEnabled(enabled);
    }

private:
    QMediaPlayer* Player()
    {
        if (player_)
            return player_.get();
        player_ = std::make_unique<QMediaPlayer>();
        // Without an output device the player gets no audio output; a movie can still show its
        // picture.
        if (!QMediaDevices::audioOutputs().isEmpty()) {
            audio_ = std::make_unique<QAudioOutput>();
            audio_->setVolume(float(volume_) / 100.0f);
            player_->setAudioOutput(audio_.get());
        }
        player_->setLoops(repeat_ ? QMediaPlayer::Infinite : 1);
        if (kind_ == PlayerKind::Movie && window_) {
            video_ = new QVideoWidget(window_);  // owned by the window
            video_->setGeometry(geometry_);
            video_->setVisible(visible_);
            video_->setEnabled(enabled_);
            // Mouse events pass through the video to the window that holds it.
            video_->setAttribute(Qt::WA_TransparentForMouseEvents);
            player_->setVideoOutput(video_);
        }
        // Using the player as context ties the handlers to its lifetime, which matters since they
        // capture this. A pause triggers neither callback.
        QObject::connect(player_.get(), &QMediaPlayer::playbackStateChanged, player_.get(),
                         [this](QMediaPlayer::PlaybackState state) {
                             if (state == QMediaPlayer::PlayingState) {
                                 if (PlaybackStarted)
                                     PlaybackStarted();
                             } else if (state == QMediaPlayer::StoppedState) {
                                 if (PlaybackStopped)
                                     PlaybackStopped();
                             }
                         });
        QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                         [this](QMediaPlayer::Error error, const QString& text) {
                             CoreBasicUI::DebugLogTVL("Media player error: " + text);
                             // Each error is logged, but at most one per SetMovie is passed on.
                             if (error == QMediaPlayer::NoError || failed_ || movie_.isEmpty())
                                 return;
                             failed_ = true;
                             // Reported from the event loop, not from inside the
                             // back end's signal, and only while the file is still
                             // the player's.
                             QTimer::singleShot(0, player_.get(), [this, path = movie_, text] {
                                 if (movie_ == path && MediaFailed)
                                     MediaFailed(text);
                             });
                         });
        return player_.get();
    }

    QPointer<QWidget> window_;
    PlayerKind kind_;
    QString movie_;
    std::unique_ptr<QAudioOutput> audio_;
    // Declared after audio_ so that it is destroyed first, while the audio output it uses still
    // exists.
    std::unique_ptr<QMediaPlayer> player_;
    // The window owns the widget and may delete it first; the QPointer then turns null and the
    // setters skip it.
    QPointer<QVideoWidget> video_;
    QRect geometry_;
    double position_ = 0;
    double rate_ = 0;
    int volume_ = 0;
    bool repeat_ = false;
    bool visible_ = false;
    bool enabled_ = true;
    bool failed_ = false;
};

GameServices& CurrentStorage()
{
    static GameServices current = GameServices::Qt();
    return current;
}

} // namespace

GameServices GameServices::Qt()
{
    GameServices s;
    s.makeTimer = [] { return std::make_unique<QtGameTimer>(); };
    s.makePlayer = [](QWidget* window, PlayerKind kind) {
        return std::make_unique<QtMoviePlayer>(window, kind);
    };
    s.speech = [] { return SpeechSynthesizerTVL::SharedEngine(); };
    return s;
}

GameServices& GameServices::Current()
{
    return CurrentStorage();
}

// The old set is copied into saved_ before it is replaced. Nested scopes must end in reverse
// order, or an outer set would be restored too early. Timers and players made earlier are not
// exchanged.
ScopedGameServices::ScopedGameServices(GameServices services) : saved_(CurrentStorage())
{
    CurrentStorage() = std::move(services);
}

ScopedGameServices::~ScopedGameServices()
{
    CurrentStorage() = std::move(saved_);
}
