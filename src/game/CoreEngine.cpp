/*
 * Plays music, voice lines and sound effects, and remembers which track is current. Music and
 * speech are located first and then loaded into the matching player of each open game window,
 * whereas a sound effect gets an object of its own. The track name, its file and a failure flag
 * live in static storage shared by the menu queries, LoadMusic and MusicCannotPlay, so a window's
 * failure report can be matched against the track that is current when it arrives.
 */
#include "game/CoreEngine.h"

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "files/FolderItemExtension.h"
#include "game/GameServices.h"
#include "game/wndMain.h"

#include <QApplication>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace {

QString& CurrentMusicStorage()
{
    static QString name;
    return name;
}

// The file of the current track, and whether a game window found that it
// cannot be played: the menu then checks no track, while CurrentMusic keeps
// the name.
QString& CurrentMusicFile()
{
    static QString file;
    return file;
}

bool& CurrentMusicFailed()
{
    static bool failed = false;
    return failed;
}

std::function<void(const QString&)>& SoundSeam()
{
    static std::function<void(const QString&)> seam;
    return seam;
}

// The media file at (folder, name), or empty when it is missing or cannot be
// opened for reading.
QString OpenMedia(const QString& folder, const QString& name)
{
    const QString file = FolderItemExtension::GetLocalSupportFileTVL(false, {folder, name});
    if (file.isEmpty())
        return {};
    // Existence alone is not enough, so the file is opened once as a trial; the handle closes when
    // probe goes out of scope.
    QFile probe(file);
    if (!probe.exists() || !probe.open(QIODevice::ReadOnly))
        return {};
    return file;
}

void PlaySoundFile(const QString& file)
{
    if (SoundSeam()) {
        SoundSeam()(file);
        return;
    }
    if (!AudioOutputPresent(QStringLiteral("Sound effects are silent: no audio output device.")))
        return;
    // The effect must outlive this call until it has played: it is parented
    // to the application and deletes itself once it stops.
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        // A change reported while the source is still loading is not the end of playback, so it
        // must not delete the effect. deleteLater is used because the effect is inside its own
        // signal.
        if (!effect->isPlaying() && effect->status() != QSoundEffect::Loading)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error) {
            CoreBasicUI::DebugLogTVL("Sound effect failed: " + effect->source().toLocalFile());
            effect->deleteLater();
        } else if (effect->status() == QSoundEffect::Ready && !effect->isPlaying()) {
            effect->play();
        }
    });
    effect->setSource(QUrl::fromLocalFile(file));
    // Covers a source that is Ready as soon as setSource returns; otherwise the statusChanged
    // handler starts it.
    if (effect->status() == QSoundEffect::Ready)
        effect->play();
}

} // namespace

namespace CoreEngine {

QString CurrentMusic()
{
    return CurrentMusicStorage();
}

QString CheckedMusic()
{
    return CurrentMusicFailed() ? QString() : CurrentMusicStorage();
}

void MusicCannotPlay(const QString& file)
{
    // A report about an earlier file no longer matches the current one and is ignored, so it
    // cannot uncheck the new track.
    if (!file.isEmpty() && file == CurrentMusicFile())
        CurrentMusicFailed() = true;
}

QList<wndMain*> GameWindows()
{
    QList<wndMain*> windows;
    for (WindowTVL* window : WindowTVL::OpenWindowsTVL()) {
        auto* game = qobject_cast<wndMain*>(window);
        if (game && !game->IsClosing())
            windows << game;
    }
    return windows;
}

void LoadMusic(const QString& file, const QString& name)
{
    const QString movie = OpenMedia(QStringLiteral("Music"), file);
    if (movie.isEmpty()) {
        CoreBasicUI::MsgBoxTVL("Cannot find the music file: " + file + "\n\n" + CoreEngine::kReinstallSentence);
        return;
    }
    // Reached only once the file has been opened, so a missing file leaves the previous track
    // recorded and its players untouched. The state is set before the players are loaded, and also
    // when no game window is open.
    CurrentMusicStorage() = name;
    CurrentMusicFile() = movie;
    CurrentMusicFailed() = false;
    const int volume = GetVolumeLevel();
    for (wndMain* w : GameWindows()) {
        MoviePlayer* player = w->movMusic();
        player->Stop();
        player->SetMovie(QString());
        player->SetMovie(movie);
        player->SetVolume(volume);
        player->SetRepeat(true);
        player->SetRate(1.0);
        player->SetPosition(0.0);
        player->Play();
    }
}

void StopMusic()
{
    // The recorded track is not cleared, so CurrentMusic and CheckedMusic return the same name
    // after a stop as before it.
    for (wndMain* w : GameWindows()) {
        w->movMusic()->Stop();
        w->movMusic()->SetMovie(QString());
        w->movVoiceActing()->Stop();
        w->movVoiceActing()->SetMovie(QString());
    }
}

void GetPlaySound(qint64 number)
{
    const QString name = QString::number(number) + QStringLiteral(".wav");
    const QString file = OpenMedia(QStringLiteral("Sounds"), name);
    if (file.isEmpty()) {
        CoreBasicUI::MsgBoxTVL("Cannot find the sound file: " + name + "\n\n" + CoreEngine::kReinstallSentence);
        return;
    }
    PlaySoundFile(file);
}

int GetVolumeLevel()
{
    const QString level = CorePreferences::GetPrefsStrValue(QStringLiteral("MusicVolume"));
    if (level.compare(QLatin1String("quiet"), Qt::CaseInsensitive) == 0)
        return 20;
    if (level.compare(QLatin1String("loud"), Qt::CaseInsensitive) == 0)
        return 100;
    return 40;
}

bool LoadSpeech(const QString& file)
{
    if (!CorePreferences::GetPrefsBoolValue(QStringLiteral("SpeechEnabled")))
        return false;
    if (CorePreferences::GetPrefsBoolValue(QStringLiteral("PrefsTTS")))
        return false;
    const QString movie = OpenMedia(QStringLiteral("VoiceActing"), file);
    if (movie.isEmpty()) {
        CoreBasicUI::MsgBoxTVL("Cannot find the voice acting file: " + file + "\n\n" + CoreEngine::kReinstallSentence);
        return false;
    }
    // Unlike music, speech plays at 100 whatever MusicVolume says. With no game window open the
    // loop does nothing and the result is still true.
    for (wndMain* w : GameWindows()) {
        MoviePlayer* player = w->movVoiceActing();
        if (player->HasMovie()) {
            player->Stop();
            player->SetMovie(QString());
        }
        player->SetMovie(movie);
        player->SetVolume(100);
        player->SetRepeat(false);
        player->SetRate(1.0);
        player->SetPosition(0.0);
        player->Play();
    }
    return true;
}

void SetSoundPlayerForTests(std::function<void(const QString& file)> player)
{
    // An empty function brings normal playback back. GetPlaySound still looks the file up first,
    // so a missing sound shows its message and does not reach the seam.
    SoundSeam() = std::move(player);
}

void ResetForTests()
{
    // The sound seam is left in place; it has to be reset separately.
    CurrentMusicStorage().clear();
    CurrentMusicFile().clear();
    CurrentMusicFailed() = false;
}

} // namespace CoreEngine
