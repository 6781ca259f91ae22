// Keys typed in the game window: the cheat keys, the arrow keys that turn the
// view, and "+" and "-" for the time a speech bubble stays.
#include "game/scenes/SceneEngine.h"
#include "game/scenes/SceneHost.h"

#include <algorithm>
#include <array>

namespace Scenes {

namespace {

// The arrow keys reach KeyDown as text that starts with character 28 or 29.
constexpr QChar kLeftArrow(28);
constexpr QChar kRightArrow(29);

// TextSpeed is counted in milliseconds, so one key press changes it by a second.
constexpr qint64 kSpeedStep = 1000;
constexpr qint64 kSpeedMin = 1000;
constexpr qint64 kSpeedMax = 50000;

// A message of the game itself, in the system voice, with no recording.
void Announce(SceneHost& host, const QString& text) { host.speakCharacter(text, kAnnouncer, QString()); }

struct CheatItem {
    int slot;
    const char* item;
};

// One row of the cheat table: RunCheat puts every listed item into its slot, then announces the
// message.
struct Cheat {
    const char* key;
    std::vector<CheatItem> items;
    const char* message;
};

const std::vector<Cheat>& Cheats()
{
    static const std::vector<Cheat> cheats = {
        {"v",
         {{0, "Hammer"}, {1, "City Map"}, {2, "Filled Mug"}, {3, "Loaded Gun"}, {4, "Melchite"}, {5, "Key Card"}},
         "Cheat: All inventory given."},
        {"1", {{0, "Hammer"}}, "Cheat: Hammer added to inventory."},
        {"2", {{1, "City Map"}}, "Cheat: City Map added to inventory."},
        {"3", {{2, "Filled Mug"}}, "Cheat: Filled Mug added to inventory."},
        {"4", {{3, "Loaded Gun"}}, "Cheat: Loaded Gun added to inventory."},
        {"5", {{4, "Melchite"}}, "Cheat: Melchite added to inventory."},
        {"6", {{5, "Key Card"}}, "Cheat: Key Card added to inventory."},
        {"7", {{1, "Alien Device"}}, "Cheat: Alien Device added to inventory."},
    };
    return cheats;
}

bool IsKey(const QString& key, const char* name)
{
    return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The code cheat only writes game state and returns before the table is searched. A table cheat
// overwrites whatever its slots held: "7" puts the Alien Device into slot 1 even when the City Map
// is there. The slots are filled before redrawGame so that the picture shows the new items.
void RunCheat(SceneHost& host, const QString& key)
{
    if (IsKey(key, "c")) {
        host.state().VortexShutdownCode = QStringLiteral("gbbyrrbyyg");
        Announce(host, QStringLiteral("Cheat: Vortex shutdown code inputted."));
        return;
    }
    const auto& cheats = Cheats();
    const auto cheat = std::find_if(cheats.begin(), cheats.end(), [&](const Cheat& c) { return IsKey(key, c.key); });
    if (cheat == cheats.end())
        return;
    for (const CheatItem& i : cheat->items)
        host.state().saveItem.at(size_t(i.slot)) = QString::fromLatin1(i.item);
    host.redrawGame();
    Announce(host, QString::fromLatin1(cheat->message));
}

// The seconds as a plain decimal without trailing zeros: 12, 1.5, 0.25.
QString Seconds(qint64 ms)
{
    // With three decimals 1500 gives "1.500" and then "1.5". The decimal point stops the loop, so
    // 10000 goes from "10.000" to "10." and then to "10", not to "1".
    QString text = QString::number(double(ms) / 1000.0, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

void ChangeBubbleTime(SceneHost& host, const QString& key)
{
    qint64& speed = host.state().TextSpeed;
    if (key == QLatin1String("+"))
        speed = std::min(speed + kSpeedStep, kSpeedMax);
    else if (key == QLatin1String("-")) {
        if (speed != kSpeedMin)
            speed = std::max(speed - kSpeedStep, qint64(0));
    } else
        return;
    // The time is announced even when a limit left it unchanged, as for "+" at 50000.
    Announce(host, QStringLiteral("Text Speed at ") + Seconds(speed) + QStringLiteral(" seconds per entry."));
}

// Each key passes through all three steps, which react to different keys: cheats and the bubble
// time compare the whole text, the arrows only its first character. The answer is true even for a
// key that did nothing, so RunKey asks no region listed after this one.
bool KeyDown(SceneHost& host, const QString& key)
{
    RunCheat(host, key);
    if (key.startsWith(kLeftArrow))
        RunTurn(host, Turn::Left);
    else if (key.startsWith(kRightArrow))
        RunTurn(host, Turn::Right);
    ChangeBubbleTime(host, key);
    return true;
}

} // namespace

// This region has no scenes or items; it takes part only through its key hook, which RunKey calls.
Region MakeKeyboardRegion()
{
    Region region("Keyboard", {});
    region.key = &KeyDown;
    return region;
}

} // namespace Scenes
