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

}  // namespace

const SceneLayout& SceneLayout::Installed() {
  static SceneLayout layout;
  if (layout.IsEmpty()) {
    SceneLayout fresh;
    QString error;
    const QString folder = InstalledDataPath({"Scenes"});
    if (fresh.LoadFolder(folder, &error))
      layout = fresh;
    else
      CoreBasicUI::DebugLogTVL("Cannot load the scene layout: " + error);
  }
  return layout;
}

const VoiceScript& VoiceScript::Installed() {
  static VoiceScript script;
  if (script.IsEmpty()) {
    VoiceScript fresh;
    QString error;
    if (fresh.LoadFile(InstalledDataPath({"VoiceScript.json"}), &error))
      script = fresh;
    else
      CoreBasicUI::DebugLogTVL("Cannot load the voice script: " + error);
  }
  return script;
}

}  // namespace GameData
