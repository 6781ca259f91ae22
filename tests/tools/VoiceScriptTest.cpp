/*
 * Feeds small JSON scripts, and then the game's own script, to the voice script loader and checks
 * what can be looked up by file name afterwards. A good load fills the lookups for text, line,
 * speaker and file list. A bad load has to return false, explain itself through the error string
 * and leave the earlier content in place. The last test reads the real resource file, so editing
 * that file can break it.
 */
#include "game/data/VoiceScript.h"

#include <gtest/gtest.h>

using GameData::VoiceScript;

namespace {

// Wraps the given line objects in a complete script that knows two speakers, hero and governor. An
// empty string still gives valid JSON with an empty "lines" array, which the "no lines" case
// relies on.
QByteArray ScriptWith(const char* lines) {
  return QByteArray(R"({"speakers": {"hero": {"number": 0, "voice": "en"},
                                     "governor": {"number": 1, "voice": "en-us"}},
                        "lines": [)") + lines + "]}";
}

}  // namespace

TEST(VoiceScriptTest, GivesBubbleTextAndSpeakerByFile) {
  VoiceScript script;
  QString error;
  ASSERT_TRUE(script.LoadJson(ScriptWith(R"(
      {"file": "1002-GymGuy.m4a", "speaker": "hero", "text": "Not for me."},
      {"file": "13011-PrepPhase.m4a", "speaker": "governor", "label": "T'var: ", "text": "Nearly done."},
      {"file": "Final.m4a", "speaker": "hero", "narration": true, "text": "The end."})"),
                              "test", &error))
      << error.toStdString();
  EXPECT_EQ(script.Text("1002-GymGuy.m4a"), "Not for me.");
  // Text() puts the label in front of the words, while the line's own text field stays without it:
  // "T'var: " plus "Nearly done." against "Nearly done." alone.
  EXPECT_EQ(script.Text("13011-PrepPhase.m4a"), "T'var: Nearly done.");
  EXPECT_EQ(script.Line("13011-PrepPhase.m4a")->text, "Nearly done.");
  EXPECT_EQ(script.Speaker("13011-PrepPhase.m4a"), GameData::kSpeakerGovernor);
  EXPECT_TRUE(script.Line("Final.m4a")->narration);
  EXPECT_EQ(script.Files(), (QStringList{"1002-GymGuy.m4a", "13011-PrepPhase.m4a", "Final.m4a"}));
  // A file the script does not know: no text, and the hero's voice.
  EXPECT_EQ(script.Text("Missing.m4a"), "");
  EXPECT_EQ(script.Speaker("Missing.m4a"), GameData::kSpeakerHero);
}

TEST(VoiceScriptTest, RefusesBrokenScriptsAndKeepsTheOldOne) {
  struct Case {
    QByteArray json;
    const char* expected;
  };
  // The second member is only a fragment of the message, so wording around it may change. A text
  // of one space counts as no text, and a file name with a folder part or a leading dot is
  // refused.
  const Case cases[] = {
      {"not json", "Voice script bad.json"},
      {R"({"lines": [{"file": "a.m4a", "speaker": "hero", "text": "x"}]})", "no speakers"},
      {ScriptWith(""), "no lines"},
      {ScriptWith(R"({"file": "a.m4a", "speaker": "alien", "text": "x"})"), "unknown speaker"},
      {ScriptWith(R"({"file": "a.m4a", "speaker": "hero", "text": " "})"), "has no text"},
      {ScriptWith(R"({"file": "../a.m4a", "speaker": "hero", "text": "x"})"), "plain \"file\""},
      {ScriptWith(R"({"file": ".a.m4a", "speaker": "hero", "text": "x"})"), "plain \"file\""},
      {ScriptWith(R"({"file": "a.m4a", "speaker": "hero", "text": "x"},
                     {"file": "a.m4a", "speaker": "hero", "text": "y"})"), "listed twice"},
  };
  for (const Case& c : cases) {
    VoiceScript script;
    // The good script is loaded anew for each case, so one case cannot hide damage done by
    // another. Leaving out the error pointer is allowed.
    ASSERT_TRUE(script.LoadJson(ScriptWith(R"({"file": "old.m4a", "speaker": "hero", "text": "old"})"), "old"));
    QString error;
    EXPECT_FALSE(script.LoadJson(c.json, "bad.json", &error)) << c.json.toStdString();
    EXPECT_TRUE(error.contains(c.expected)) << error.toStdString();
    EXPECT_EQ(script.Text("old.m4a"), "old");
  }
}

TEST(VoiceScriptTest, TheGamesScriptKeepsOddNamesAndDialogueLabels) {
  VoiceScript script;
  QString error;
  ASSERT_TRUE(script.LoadFile(QString(ZV_SOURCE_DIR) + "/resources/voice/VoiceScript.json", &error))
      << error.toStdString();
  // The ending .4ma is the key exactly as the script spells it; correcting it in only one place
  // would make the lookup return null.
  EXPECT_NE(script.Line("10002-ViewScreen.4ma"), nullptr);
  EXPECT_NE(script.Line("Inventory-Key Card-Info.m4a"), nullptr);
  const std::pair<const char*, const char*> labels[] = {
      {"12011-TVar-WhoTheHell.m4a", "Alien: "}, {"13011-ImHal.m4a", "You: "},
      {"13011-TVar-SecureArea.m4a", "Alien: "}, {"13011-TVar-KnowWho.m4a", "Alien: "},
      {"13011-PrepPhase.m4a", "T'var: "},       {"13011-TVar-FewHours.m4a", "T'var: "},
      {"13011-TVar-StopUs.m4a", "T'var: "},     {"13011-Hal-Charm.m4a", "You: "}};
  // Text() is used here rather than the line's text, because only Text() includes the label.
  for (const auto& [file, label] : labels) EXPECT_TRUE(script.Text(file).startsWith(label)) << file;
  // Lines the game's rules give word for word: the bubble shows exactly these.
  const std::pair<const char*, const char*> exact[] = {
      {"DiedFightWaitTooLong.m4a", "I don't know what happened... I guess I just choked when it was time to fight!"},
      {"23001-MoreMelchite.m4a", "I already have some Melchite."}};
  for (const auto& [file, text] : exact) EXPECT_EQ(script.Text(file), text) << file;
  EXPECT_EQ(script.Speaker("13011-DeathTVar.m4a"), GameData::kSpeakerGovernor);
  EXPECT_EQ(script.Speaker("13011-Hal-Charm.m4a"), GameData::kSpeakerHero);
}
