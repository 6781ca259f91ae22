#pragma once

// Bridges to the services of other areas the game window uses: resource lookup,
// message boxes and preferences. Each falls back to a plain stand-in while the
// area has not arrived in the tree yet.

#include "core/DebugLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#if __has_include("files/FolderItemExtension.h")
#include "files/FolderItemExtension.h"
#define ZV_GAME_HAS_FILES 1
#endif
#if __has_include("core/CoreBasicUI.h")
#include "core/CoreBasicUI.h"
#define ZV_GAME_HAS_BASICUI 1
#endif
#if __has_include("core/CorePreferences.h")
#include "core/CorePreferences.h"
#define ZV_GAME_HAS_PREFS 1
#endif

namespace GameCompat {

inline QString ResourceFile(const QStringList& parts)
{
#ifdef ZV_GAME_HAS_FILES
    return FolderItemExtension::GetLocalSupportFileTVL(false, parts);
#else
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString rel = parts.join('/');
    const QString inShare = QDir(exeDir).filePath("../share/zorvath2/" + rel);
    if (QFileInfo::exists(inShare))
        return QDir::cleanPath(inShare);
    return QDir(exeDir).filePath(rel);
#endif
}

inline void ShowMessage(const QString& text)
{
#ifdef ZV_GAME_HAS_BASICUI
    CoreBasicUI::MsgBoxTVL(text, false, true, false, nullptr);
#else
    CoreBasicUI::DebugLogTVL(text);
#endif
}

inline bool PrefBool(const QString& key, bool fallback)
{
#ifdef ZV_GAME_HAS_PREFS
    (void)fallback;
    return CorePreferences::GetPrefsBoolValue(key);
#else
    (void)key;
    return fallback;
#endif
}

inline QString PrefString(const QString& key, const QString& fallback)
{
#ifdef ZV_GAME_HAS_PREFS
    (void)fallback;
    return CorePreferences::GetPrefsStrValue(key);
#else
    (void)key;
    return fallback;
#endif
}

// Writes a text file atomically (temporary file renamed into place); failures
// are reported to the user. True on success.
inline bool SaveTextFile(const QString& file, const QString& text)
{
#ifdef ZV_GAME_HAS_FILES
    return FolderItemExtension::SaveInfoToFileTVL(file, text, true, true);
#else
    (void)file;
    (void)text;
    ShowMessage(QStringLiteral("Saving is not available in this build."));
    return false;
#endif
}

} // namespace GameCompat
