#pragma once

#include "base/StartupOptionsTVL.h"
#include "base/StartupState.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class TimerCheckWebGlobal;

// The start-up sequence: LoadEssentials, StandardInitialize (App opens the first
// game window in between) and Finalize. A step that returns false has already
// logged and shown its own message; App then quits without another one.
namespace Startup {

// The 12-hour web check timer, made by Finalize and kept until the program quits.
extern std::unique_ptr<TimerCheckWebGlobal> xTimerCheckGlobalWeb;

bool LoadEssentials(const StartupOptionsTVL& options);
bool StandardInitialize();
// The checks that need not hold up the title (a recent crash log, the Help
// submenu of the maker's apps); run after the title's first frame, before
// Finalize.
void SideChecks();
void StandardInitialize_ConfigureSU();
void Finalize();

// The least free space the volume holding the home folder must have.
inline constexpr qint64 kMinimumFreeBytes = 100000000;

// What the start-up checks ask of the system. Tests replace members to make a
// check fail; ResetEnvironment() puts the real ones back.
struct Environment {
    // Free bytes and display name of the volume that holds the home folder.
    std::function<qint64()> FreeBytes;
    std::function<QString()> VolumeName;
    // The running executable's file (empty when unknown).
    std::function<QString()> ExecutableFile;
    std::function<QDateTime()> BuildDate;
    // The user's real home folder (empty when not found).
    std::function<QString()> HomeFolder;
    // Resolves home-folder bookmark data to a folder path (empty when it does
    // not resolve).
    std::function<QString(const QByteArray&)> ResolveBookmark;
    // Starts access to the home folder; false when refused.
    std::function<bool(const QString&)> StartAccessing;
    // Builds the Help submenu of the maker's other apps.
    std::function<void()> StartupExtras;
};
Environment& CurrentEnvironment();
void ResetEnvironment();

// Test seam: forgets the state of an earlier start-up in this process.
void ResetForTests();

} // namespace Startup
