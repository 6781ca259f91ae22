#pragma once

#include <QList>
#include <QString>

#include <functional>

class wndMain;

// The game's audio: looping music, one-shot sound effects and recorded voice
// lines. Music and voices play in the hidden players of every open game window;
// sound effects play on their own. Resource files are looked up in the
// "Music", "Sounds" and "VoiceActing" folders.
namespace CoreEngine {

// The end of every missing-resource message of the game.
inline const QString kReinstallSentence = QStringLiteral(
    "Please reinstall Zorvath II. If the problem persists, contact Tavrel Software to report a bug.");

// The track name of the last LoadMusic whose file could be opened.
QString CurrentMusic();
// The track the Music menu checks: CurrentMusic, or none once a game window
// found that its file cannot be played (until the next LoadMusic).
QString CheckedMusic();
// Told by a game window whose music player cannot play `file`.
void MusicCannotPlay(const QString& file);

// Plays Music/<file> looping in every game window and records `name`.
void LoadMusic(const QString& file, const QString& name);
// Stops and empties the music and voice players of every game window.
void StopMusic();
// Plays Sounds/<number>.wav once.
void GetPlaySound(qint64 number);
// The music volume for "MusicVolume": 20 quiet, 100 loud, 40 otherwise.
int GetVolumeLevel();
// Plays VoiceActing/<file> once in every game window; False when speech is
// off, text-to-speech is preferred or the file is missing.
bool LoadSpeech(const QString& file);

// Every open game window that is not closing, in the application's order;
// a window not yet shown counts.
QList<wndMain*> GameWindows();

// Test seam: receives each sound effect's file instead of playing it.
void SetSoundPlayerForTests(std::function<void(const QString& file)> player);
// Test seam: forget CurrentMusic and whether it could be played.
void ResetForTests();

} // namespace CoreEngine
