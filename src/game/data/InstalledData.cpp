// The installed copies of the layout and the script, found in the resources
// folder. Kept apart from the readers so that the generator tools, which read
// the data files by path, need neither the files area nor the debug log.

#include "core/DebugLog.h"
#include "game/data/SceneLayout.h"
#include "game/data/VoiceScript.h"

#if __has_include("files/FolderItemExtension.h")
#include "files/FolderItemExtension.h"
#define ZV_HAVE_FOLDER_ITEM_EXTENSION 1
#endif

namespace GameData {

namespace {

QString InstalledDataPath(const QStringList& parts) {
#ifdef ZV_HAVE_FOLDER_ITEM_EXTENSION
  return FolderItemExtension::GetLocalSupportFileTVL(false, QStringList{"Data"} + parts);
#else
  Q_UNUSED(parts);
  return {};
#endif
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
    const QString path = InstalledDataPath({"VoiceScript.json"});
    if (path.isEmpty())
      error = "the resources folder holds no Data/VoiceScript.json";
    if (!path.isEmpty() && fresh.LoadFile(path, &error))
      script = fresh;
    else
      CoreBasicUI::DebugLogTVL("Cannot load the voice script: " + error);
  }
  return script;
}

}  // namespace GameData
