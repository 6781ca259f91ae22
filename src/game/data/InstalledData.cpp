// The installed copies of the layout and the script, found in the resources
// folder. Kept apart from the readers so that the generator tools, which read
// the data files by path, need neither the files area nor the debug log.

#include "base/DebugLog.h"
#include "game/data/SceneLayout.h"
#include "game/data/VoiceScript.h"

#include "files/FolderItemExtension.h"

namespace GameData {

namespace {

QString InstalledDataPath(const QStringList& parts) {
  return FolderItemExtension::GetLocalSupportFileTVL(false, QStringList{"Data"} + parts);
}

// A broken install is tried again at each use (a later lookup may find the
// data), but the scene view asks at every redraw: the same failure is logged
// once, not at every turn.
void LogLoadFailure(QString& lastLogged, const QString& line) {
  if (line == lastLogged)
    return;
  lastLogged = line;
  CoreBasicUI::DebugLogTVL(line);
}

}  // namespace

const SceneLayout& SceneLayout::Installed() {
  static SceneLayout layout;
  static QString lastLogged;
  if (layout.IsEmpty()) {
    SceneLayout fresh;
    QString error;
    const QString folder = InstalledDataPath({"Scenes"});
    if (fresh.LoadFolder(folder, &error))
      layout = fresh;
    else
      LogLoadFailure(lastLogged, "Cannot load the scene layout: " + error);
  }
  return layout;
}

const VoiceScript& VoiceScript::Installed() {
  static VoiceScript script;
  static QString lastLogged;
  if (script.IsEmpty()) {
    VoiceScript fresh;
    QString error;
    if (fresh.LoadFile(InstalledDataPath({"VoiceScript.json"}), &error))
      script = fresh;
    else
      LogLoadFailure(lastLogged, "Cannot load the voice script: " + error);
  }
  return script;
}

}  // namespace GameData
