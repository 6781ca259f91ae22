#pragma once

#include "game/scenes/GameState.h"

#include <QDomDocument>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

class wndMain;

// The saved-game file (".zv2"): an XML document, root "gamedata", with one
// element per saved property of the game state and the ten inventory slots.
namespace SavedGame {

// One saved scalar property: its element name and where it lives.
struct Field {
    const char* element;
    std::variant<qint64 GameState::*, bool GameState::*, QString GameState::*> member;
};

// The 34 saved scalar properties in file order (alphabetical ignoring case);
// the writer and the reader both walk this list, then the inventory slots.
const std::vector<Field>& Fields();
// "inventoryitem1" for slot 0 ... "inventoryitem10" for slot 9.
QString InventoryElement(int slot);

// The document for a game state.
QDomDocument Write(const GameState& state);

// Reads a saved game. A file that cannot be read, holds no game data, has no
// "SceneID" or names no scene of the game is refused with a message (nothing
// else happens); numbers are clamped to their range.
std::optional<GameState> Read(const QString& file);

// The open-document path once start-up has finished: loads the file into the
// last open game window, or into a new one, redraws it, starts the title
// music and shows it. Returns the window, or null when nothing was loaded.
// The next file dialog opens in the file's folder, as after choosing it there.
// (Documents that arrive during start-up are queued by the application.)
wndMain* OpenDocument(const QString& file);

// Whether `id` is a scene of the game.
bool IsGameScene(qint64 id);

} // namespace SavedGame
