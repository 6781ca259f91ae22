/*
 * Proves that the shipped defaults apply while nothing is stored, and that a stored choice
 * replaces them after a reload. Its one test goes through store, reset and load in turn.
 */
#include "core/CorePreferences.h"
#include "core/LocalPreferences.h"

#include <gtest/gtest.h>

// The game's defaults hold in a fresh domain, and the player's own choice wins
// over them from one launch to the next.
TEST(LocalPreferences, DefaultsGiveWayToStoredChoices)
{
    CorePreferences::ResetForTests();
    // Storing an invalid QVariant drops the key, so a choice left by an earlier run cannot hide
    // the default.
    CorePreferences::SetPrefsValue(LocalPreferences::kMusicVolume, QVariant());
    CorePreferences::SetPrefsValue(LocalPreferences::kSpeechEnabled, QVariant());
    CorePreferences::ResetForTests();
    CorePreferences::Load();
    EXPECT_TRUE(CorePreferences::GetPrefsBoolValue(LocalPreferences::kSpeechEnabled));
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(LocalPreferences::kMusicVolume), "normal");

    CorePreferences::SetPrefsValue(LocalPreferences::kSpeechEnabled, false);
    CorePreferences::SetPrefsValue(LocalPreferences::kMusicVolume, QStringLiteral("loud"));
    // Reset and load stand in for a relaunch: the values read next must come from the store, not
    // from memory.
    CorePreferences::ResetForTests();
    CorePreferences::Load();
    EXPECT_FALSE(CorePreferences::GetPrefsBoolValue(LocalPreferences::kSpeechEnabled));
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(LocalPreferences::kMusicVolume), "loud");

    CorePreferences::SetPrefsValue(LocalPreferences::kMusicVolume, QVariant());
    CorePreferences::SetPrefsValue(LocalPreferences::kSpeechEnabled, QVariant());
    CorePreferences::ResetForTests();
}
