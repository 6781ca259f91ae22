#include "base/DebugLog.h"
#include "files/FolderItemExtension.h"
#include "game/data/SceneLayout.h"
#include "game/data/VoiceScript.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ResourcesFolderGuard {
  ~ResourcesFolderGuard() {
    FolderItemExtension::SetResourcesFolderForTests({});
    FolderItemExtension::SetExecutableFolderForTests({});
  }
};

bool LogHas(const QString& text) {
  for (const QString& line : CoreBasicUI::DebugLogLines())
    if (line.contains(text)) return true;
  return false;
}

}  // namespace

TEST(InstalledDataTest, MissingDataIsLoggedAndReadOnceItIsThere) {
  ResourcesFolderGuard guard;
  QTemporaryDir empty;
  FolderItemExtension::SetResourcesFolderForTests(empty.path());
  FolderItemExtension::SetExecutableFolderForTests(empty.path());
  EXPECT_TRUE(GameData::VoiceScript::Installed().IsEmpty());
  EXPECT_EQ(GameData::VoiceScript::Installed().Text("1002-GymGuy.m4a"), "");
  EXPECT_TRUE(GameData::SceneLayout::Installed().IsEmpty());
  EXPECT_TRUE(LogHas("Cannot load the voice script"));
  EXPECT_TRUE(LogHas("Cannot load the scene layout"));

  // A failed load is not kept: the next call finds the installed files.
  FolderItemExtension::SetResourcesFolderForTests(ZV_TEST_RESOURCES_DIR);
  EXPECT_FALSE(GameData::VoiceScript::Installed().Text("1002-GymGuy.m4a").isEmpty());
  ASSERT_NE(GameData::SceneLayout::Installed().Scene(1004), nullptr);
  EXPECT_EQ(GameData::SceneLayout::Installed().Scene(1004)->maskIds, QStringList{"1104"});
}
