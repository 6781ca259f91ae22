/*
 * Checks the saved-game type and the catch-all type through their stored fields, their place in
 * the list, their dialog filter text and the paths they match.
 */
#include "base/CoreFileTypes.h"

#include <gtest/gtest.h>

TEST(CoreFileTypes, SavedGameTypeIsBuiltOnceWithItsIdentity)
{
    CoreFileTypes::_Initialize();
    // Kept as a pointer because the check after the second call compares addresses, not contents.
    const CoreFileTypes::FileType* game = CoreFileTypes::GameFile();
    ASSERT_NE(game, nullptr);
    CoreFileTypes::_Initialize();
    EXPECT_EQ(CoreFileTypes::GameFile(), game) << "a second initialisation must not replace the type";

    EXPECT_EQ(game->Name, "Zorvath II Saved Game");
    EXPECT_EQ(game->Extensions, ".zv2");
    EXPECT_EQ(game->MacType, "XML?");
    EXPECT_EQ(game->MacCreator, "TVZ2");
    EXPECT_FALSE(game->Imported);
    EXPECT_EQ(game->UTI, "com.tavrelsw.ZorvathII.saved-game");
    EXPECT_EQ(game->DesktopMimeType, "application/x-zorvath2-saved-game");
    EXPECT_TRUE(game->Registered);

    const QList<const CoreFileTypes::FileType*> all = CoreFileTypes::AllFileTypes();
    // Stops the test on a wrong size, as the indexing below needs both entries.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], game);
    EXPECT_EQ(all[1], CoreFileTypes::EveryFile());
    EXPECT_EQ(all[1]->Name, "special/any");
    EXPECT_TRUE(all[1]->Imported);
    EXPECT_TRUE(all[1]->UTI.isEmpty());
}

TEST(CoreFileTypes, DialogFiltersOfferOnlySavedGames)
{
    // Repeated here so that this test also passes when run alone.
    CoreFileTypes::_Initialize();
    EXPECT_EQ(CoreFileTypes::NameFilters({CoreFileTypes::GameFile()}),
              QStringList{"Zorvath II Saved Game (*.zv2)"});
    EXPECT_EQ(CoreFileTypes::EveryFile()->NameFilter(), "All Files (*)");

    // Only the end of the path counts, in either case: "LOUD.ZV2" matches, "game.zv2.bak" ends in
    // another extension, and "zv2" lacks the dot.
    const struct {
        const char* path;
        bool isGame;
    } cases[] = {
        {"/home/p/Saved Game.zv2", true},
        {"/home/p/LOUD.ZV2", true},
        {"/home/p/game.zv2.bak", false},
        {"/home/p/zv2", false},
        {"/home/p/notes.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CoreFileTypes::GameFile()->Matches(c.path), c.isGame) << c.path;
        EXPECT_TRUE(CoreFileTypes::EveryFile()->Matches(c.path)) << c.path;
    }
}
