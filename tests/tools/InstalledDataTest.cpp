/*
 * Checks how the installed voice script and scene layout behave while their files are absent and
 * after they appear. The test points both folder overrides at an empty directory, sees empty data
 * and logged messages, then switches the resources folder to the built one and asks the same
 * accessors again.
 */
#include "base/DebugLog.h"
#include "files/FolderItemExtension.h"
#include "game/data/SceneLayout.h"
#include "game/data/VoiceScript.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Clears both overrides when the test ends, also when an ASSERT returns early, so that no later
// test reads from a deleted temporary folder.
struct ResourcesFolderGuard {
  ~ResourcesFolderGuard() {
    FolderItemExtension::SetResourcesFolderForTests({});
    FolderItemExtension::SetExecutableFolderForTests({});
  }
};

int LogCount(const QString& text) {
  int count = 0;
  for (const QString& line : CoreBasicUI::DebugLogLines())
    if (line.contains(text)) ++count;
  return count;
}

bool LogHas(const QString& text) { return LogCount(text) > 0; }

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
  // The scene view asks at every redraw: a broken install is told once.
  for (int redraw = 0; redraw < 5; ++redraw) GameData::SceneLayout::Installed();
  // Six loads of the layout have failed by now, one above and five in the loop.
  EXPECT_EQ(LogCount("Cannot load the scene layout"), 1);

  // A failed load is not kept: the next call finds the installed files.
  FolderItemExtension::SetResourcesFolderForTests(ZV_TEST_RESOURCES_DIR);
  EXPECT_FALSE(GameData::VoiceScript::Installed().Text("1002-GymGuy.m4a").isEmpty());
  ASSERT_NE(GameData::SceneLayout::Installed().Scene(1004), nullptr);
  EXPECT_EQ(GameData::SceneLayout::Installed().Scene(1004)->maskIds, QStringList{"1104"});
}
