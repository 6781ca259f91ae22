#include "game/SavedGame.h"

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "files/FolderItemExtension.h"
#include "game/CoreEngine.h"
#include "game/data/SceneLayout.h"
#include "game/wndMain.h"

#include "base/CoreFileTypes.h"
#include "files/FolderDialogOptionsTVL.h"
#include "files/XMLData.h"
#include "files/XMLExtension.h"
#include "util/UniversalExtension.h"


#include <QDomDocument>
#include <QFileInfo>

#include <algorithm>

namespace {

using GS = GameState;

// A save is about 2 KB; anything far larger is no saved game of ours.
constexpr qsizetype kMaxSaveBytes = 64 * 1024;

// The ranges the game keeps its numbers in. Reading clamps to them, so a
// hand-made file cannot bring a value into play that later arithmetic (a
// bubble timer, a score addition, a counter step) overflows.
constexpr qint64 kDefaultTextSpeed = 12000;  // for a missing or non-positive time
constexpr qint64 kMinTextSpeed = 1000;
constexpr qint64 kMaxTextSpeed = 50000;
constexpr qint64 kMaxScore = 1000000;
constexpr qint64 kMaxCounter = 1000000;
constexpr qint64 kMaxFightStep = 10;  // the dialogue's nine steps and the shot

struct Range {
    qint64 GS::*member;
    qint64 low;
    qint64 high;
};

const Range kRanges[] = {
    {&GS::saveHealth, 0, 100},
    {&GS::saveIQPoints, 0, kMaxScore},
    {&GS::ClickFight, 0, kMaxFightStep},
    {&GS::ClickBurnt, 0, kMaxCounter},
    {&GS::ClickHammerGlass, 0, kMaxCounter},
    {&GS::ClickHike, 0, kMaxCounter},
    {&GS::ClickLightBeam, 0, kMaxCounter},
    {&GS::ClickOoze, 0, kMaxCounter},
    {&GS::ClickSeawater, 0, kMaxCounter},
    {&GS::ClickTidalPool, 0, kMaxCounter},
    {&GS::ClickTouchBeam, 0, kMaxCounter},
};

// The framework's Val: the leading number (sign, digits, fraction, exponent)
// of the text after ASCII blanks only, 0 when it does not begin with one;
// truncated toward zero and clamped to the 64-bit range.
qint64 ValToInteger(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).unicode() < 0x80 && text.at(start).isSpace())
        ++start;
    if (start < text.size() && text.at(start).isSpace())
        return 0;  // a Unicode blank: no number begins here
    return UniversalExtension::LeadingIntegerTVL(text.mid(start));
}

QString DisplayName(const QString& file)
{
    return QFileInfo(file).fileName();
}

void RefuseNoGameData(const QString& file)
{
    CoreBasicUI::MsgBoxTVL("No game data existed in the file \"" + DisplayName(file) + "\".\n\n"
                            + QStringLiteral("It has not been loaded."));
}

} // namespace

namespace SavedGame {

const std::vector<Field>& Fields()
{
    static const std::vector<Field> fields = {
        {"ClickBurnt", &GS::ClickBurnt},
        {"ClickFight", &GS::ClickFight},
        {"ClickHammerGlass", &GS::ClickHammerGlass},
        {"ClickHike", &GS::ClickHike},
        {"ClickLightBeam", &GS::ClickLightBeam},
        {"ClickOoze", &GS::ClickOoze},
        {"ClickSeawater", &GS::ClickSeawater},
        {"ClickTidalPool", &GS::ClickTidalPool},
        {"ClickTouchBeam", &GS::ClickTouchBeam},
        {"EngineCode", &GS::EngineCode},
        {"saveAccessedComputer", &GS::saveAccessedComputer},
        {"saveAlienMoved", &GS::saveAlienMoved},
        {"saveAlreadyFilledMug", &GS::saveAlreadyFilledMug},
        {"saveBeenFortress", &GS::saveBeenFortress},
        {"saveBothKilled", &GS::saveBothKilled},
        {"saveBotsDisabled", &GS::saveBotsDisabled},
        {"saveCarFixed", &GS::saveCarFixed},
        {"saveCorrodedDoor", &GS::saveCorrodedDoor},
        {"saveCutPower", &GS::saveCutPower},
        {"saveFightingTvar", &GS::saveFightingTvar},
        {"saveHasBeenCave", &GS::saveHasBeenCave},
        {"saveHealth", &GS::saveHealth},
        {"saveIQPoints", &GS::saveIQPoints},
        {"saveKilledSecurity", &GS::saveKilledSecurity},
        {"saveKnowElectric", &GS::saveKnowElectric},
        {"saveKnowLiquid", &GS::saveKnowLiquid},
        {"saveNoAccomplish", &GS::saveNoAccomplish},
        {"savePosioned", &GS::savePosioned},
        {"saveSeenEmptyRoom", &GS::saveSeenEmptyRoom},
        {"saveUsedDevice", &GS::saveUsedDevice},
        {"saveUsedTeleporter", &GS::saveUsedTeleporter},
        {"SceneID", &GS::SceneID},
        {"TextSpeed", &GS::TextSpeed},
        {"VortexShutdownCode", &GS::VortexShutdownCode},
    };
    return fields;
}

QString InventoryElement(int slot)
{
    return QStringLiteral("inventoryitem") + QString::number(slot + 1);
}

QDomDocument Write(const GameState& state)
{
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("gamedata"));
    doc.appendChild(root);
    for (const Field& f : Fields()) {
        const QString name = QString::fromLatin1(f.element);
        std::visit(
            [&](auto member) {
                const auto& value = state.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, qint64>)
                    XMLExtension::SetInteger(root, name, value);
                else if constexpr (std::is_same_v<T, bool>)
                    XMLExtension::SetBoolean(root, name, value);
                else
                    XMLExtension::SetString(root, name, value, true);
            },
            f.member);
    }
    for (int slot = 0; slot < GameState::kItemSlots; ++slot)
        XMLExtension::SetString(root, InventoryElement(slot), state.saveItem[slot], true);
    return doc;
}

bool IsGameScene(qint64 id)
{
    // The death scene is a scene, but no game is ever saved in it.
    return id != 0 && GameData::SceneLayout::Installed().Scene(id) != nullptr;
}

std::optional<GameState> Read(const QString& file)
{
    const XMLData data = XMLData::CreateFromFile(file, true, kMaxSaveBytes);
    if (!data.Exists() || !data.HasValue(QStringLiteral("SceneID"))) {
        RefuseNoGameData(file);
        return std::nullopt;
    }

    GameState state;
    for (const Field& f : Fields()) {
        const QString name = QString::fromLatin1(f.element);
        std::visit(
            [&](auto member) {
                auto& value = state.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, qint64>) {
                    const QString text = data.GetRawString(name);
                    value = text.isEmpty() ? 0 : ValToInteger(text);
                } else if constexpr (std::is_same_v<T, bool>) {
                    value = data.GetBoolean(name, false);
                } else {
                    value = data.GetURLDecodedString(name, QString());
                }
            },
            f.member);
    }
    for (int slot = 0; slot < GameState::kItemSlots; ++slot)
        state.saveItem[slot] = data.GetURLDecodedString(InventoryElement(slot), QString());

    if (!IsGameScene(state.SceneID)) {
        RefuseNoGameData(file);
        return std::nullopt;
    }
    state.TextSpeed = state.TextSpeed <= 0 ? kDefaultTextSpeed
                                           : std::clamp(state.TextSpeed, kMinTextSpeed, kMaxTextSpeed);
    for (const Range& r : kRanges)
        state.*r.member = std::clamp(state.*r.member, r.low, r.high);
    return state;
}

wndMain* OpenDocument(const QString& file)
{
    if (file.isEmpty()) {
        CoreBasicUI::MsgBoxTVL(QStringLiteral("Could not open game file due to low memory."));
        return nullptr;
    }
    // Named at start, opened from the file manager or handed over: the next
    // Open or Save As starts beside it, as after choosing it in Open.
    FolderItemExtension::RememberChosenFile(file);
    std::optional<GameState> state = Read(file);
    if (!state)
        return nullptr;
    // Taken after reading: a window may have closed (and gone) meanwhile.
    const QList<wndMain*> windows = CoreEngine::GameWindows();

    wndMain* target = windows.isEmpty() ? nullptr : windows.last();
    if (!target)
        target = new wndMain;  // a top-level window: deleted once it has closed
    target->LoadGameState(*state);
    target->thisFile = file;
    target->RedrawGame();  // redraws the health bar and the toolbar as well
    CoreEngine::LoadMusic(QStringLiteral("Splash.mp3"), QStringLiteral("Splash"));
    target->Show(QString(), false);
    return target;
}

} // namespace SavedGame

// ---------------------------------------------------------------------------
// The game window's side: loading a state, and File > Save / Save As.

void wndMain::LoadGameState(const GameState& state)
{
    // A fight or a bubble of the game being replaced must not act on the
    // opened one.
    fightTimer_->SetRunMode(GameTimer::Mode::Off);
    speechTimer_->SetRunMode(GameTimer::Mode::Off);
    CurrentSpeech.reset();
    ++speechLine_;
    speech_->update();

    const QString compass = CompassDir;  // not saved: the next redraw sets it
    static_cast<GameState&>(*this) = state;
    CompassDir = compass;
}

void wndMain::SaveDocument(bool askForFile)
{
    if (SceneID == 0) {
        CoreBasicUI::MsgBoxTVL(QStringLiteral("You have died and cannot save your game!"));
        return;
    }
    QString target = thisFile;
    if (askForFile || target.isEmpty())
        target = FolderItemExtension::GetSaveFileTVL(
            QStringLiteral("Save Game"), QStringLiteral("Save the current game state to a file."),
            QStringLiteral("Saved Game.zv2"), QString(), {CoreFileTypes::GameFile()});
    if (target.isEmpty())
        return;
    // Written to a temporary file that then replaces the target: a failed
    // save leaves the old file as it was.
    if (XMLExtension::ApplyXMLFile(SavedGame::Write(*this), target, false))
        thisFile = target;
}
