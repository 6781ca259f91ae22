/*
 * Tests writing a game to an XML file, reading it back and opening it in a window.
 * SavedGame::Fields supplies the table of saved members, which the tests use both to fill a state
 * and to compare the results. Saving goes through the window and a scripted file dialog; loading
 * goes through SavedGame::Read for the bare state, or through OpenDocument, which also picks or
 * makes the window. Hand-written documents cover refused files, lenient parsing and the limits on
 * numbers, with caught message boxes showing what the player would be told.
 */
#include "files/FolderDialogOptionsTVL.h"
#include "files/FolderItemExtension.h"
#include "game/CoreEngine.h"
#include "game/SavedGame.h"
#include "game/wndMain.h"

#include "GameFakes.h"
#include "GameTestResources.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

const QSize kScene(587, 383);

class SavedGameTest : public ::testing::Test {
protected:
    SavedGameTest()
    {
        for (const char* name : {"imgSceneID2.png", "imgSceneID1004.png", "imgSceneID_21001.png",
                                 "imgSceneID13011.png", "imgSceneID101.png", "imgSceneID5.png"})
            res.Picture(name, kScene, Qt::gray);
        // The test that opens scene 13011 expects this track to be playing afterwards.
        res.File("Music", "Splash.mp3");
        w.SetScaleFactorForTests(1.0);
    }
    ~SavedGameTest() override { FolderItemExtension::SetFileDialogAnswererForTests({}); }

    static void AnswerSaveDialog(std::function<QString()> answer, FileDialogRequest* asked = nullptr)
    {
        // The answer function runs each time a dialog would open, so a test can change a captured
        // variable between saves. The request is copied out before the answer is given, which
        // makes it available after a cancelled dialog too. An empty answer becomes an empty list,
        // meaning cancelled.
        FolderItemExtension::SetFileDialogAnswererForTests([answer, asked](const FileDialogRequest& r) {
            if (asked)
                *asked = r;
            const QString chosen = answer();
            return chosen.isEmpty() ? QStringList() : QStringList(chosen);
        });
    }
    QString Path(const QString& name) const { return res.dir.filePath(name); }
    QString WriteFile(const QString& name, const QByteArray& content) const
    {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }
    static QByteArray Doc(const QByteArray& children, const QByteArray& root = "gamedata")
    {
        return "<?xml version=\"1.0\"?><" + root + ">" + children + "</" + root + ">";
    }

    // A mid-game state with a distinct value in every saved field.
    static GameState MidGame()
    {
        GameState g;
        // Numbers and texts share one counter that starts at 3, so two swapped fields would show
        // up in a comparison. Booleans can only alternate, beginning with true.
        qint64 n = 3;
        bool flag = false;
        for (const SavedGame::Field& f : SavedGame::Fields()) {
            std::visit(
                [&](auto member) {
                    auto& v = g.*member;
                    using T = std::decay_t<decltype(v)>;
                    // The text branch mixes an accented letter, markup characters and a bare
                    // percent sign, because the value has to survive both XML escaping and the
                    // percent decoding done on reading.
                    if constexpr (std::is_same_v<T, qint64>)
                        v = n++;
                    else if constexpr (std::is_same_v<T, bool>)
                        v = (flag = !flag);
                    else
                        v = QString("text %1 (é & <x>) 100%").arg(n++);
                },
                f.member);
        }
        // These replace counter values that reading would reject or change: the scene must be one
        // the game has, and a small TextSpeed would be raised to 1000.
        g.SceneID = -21001;
        g.saveHealth = 63;
        g.TextSpeed = 7000;
        // The gaps between the names show that each item returns to its own slot rather than
        // moving up.
        g.saveItem = {"Hammer", "City Map", "Mug (Ooze)", "Gun", "", "Key Card", "", "", "", "x y"};
        return g;
    }

    GameTestResources res;
    GameFakes fakes;
    // Declared after res and fakes, so the window is built with the resource folder and fake
    // services in place and is destroyed before them.
    wndMain w;
};

TEST_F(SavedGameTest, NewGameSaveHasTheFortyFourElementsInOrder)
{
    w.saveHealth = 100;
    w.SceneID = 2;
    w.saveIQPoints = 50;
    w.TextSpeed = 12000;
    const QString file = Path("new.zv2");
    AnswerSaveDialog([&] { return file; });
    // No file is remembered yet, so this asks the dialog, and the chosen path becomes thisFile.
    w.SaveDocument(false);
    EXPECT_EQ(w.thisFile, file);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(&f));
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), "gamedata");
    QStringList names;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    QStringList expected;
    for (const SavedGame::Field& field : SavedGame::Fields())
        expected << field.element;
    // The inventory is not part of the field table; its ten elements follow the fields and are
    // numbered from 1, while saveItem counts from 0.
    for (int i = 1; i <= 10; ++i)
        expected << QString("inventoryitem%1").arg(i);
    // The count is checked on its own because the expected list comes from the same table as the
    // saved file. A field dropped from the table would shorten both lists and still match.
    EXPECT_EQ(names.size(), 44);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(root.firstChildElement("SceneID").text(), "2");
    EXPECT_EQ(root.firstChildElement("saveCarFixed").text(), "False");
    // An empty slot still has its element. The name check above proves that, since a missing
    // element would also give empty text here.
    EXPECT_TRUE(root.firstChildElement("inventoryitem7").text().isEmpty());

    wndMain other;
    ASSERT_EQ(SavedGame::OpenDocument(file), &other) << "the newest game window is the target";
    EXPECT_EQ(other.SceneID, 2);
    EXPECT_TRUE(res.messages.isEmpty()) << res.messages.join("|").toStdString();
}

TEST_F(SavedGameTest, MidGameRoundTripRestoresEveryField)
{
    const GameState mid = MidGame();
    // Assigns only the GameState part of the window; its players, timers and remembered file stay
    // as they are.
    static_cast<GameState&>(w) = mid;
    const QString file = Path("mid.zv2");
    AnswerSaveDialog([&] { return file; });
    w.SaveDocument(true);

    std::optional<GameState> back = SavedGame::Read(file);
    ASSERT_TRUE(back);
    // The compass is copied across so that it cannot affect the comparison of the whole states.
    back->CompassDir = mid.CompassDir;
    EXPECT_TRUE(*back == mid);
    // Compares field by field as well, so a failure names the element that differs.
    for (const SavedGame::Field& f : SavedGame::Fields()) {
        std::visit([&](auto m) { EXPECT_EQ((*back).*m, mid.*m) << f.element; }, f.member);
    }
    EXPECT_EQ(back->saveItem, mid.saveItem);
}

TEST_F(SavedGameTest, RefusedFilesLeaveTheGameUntouched)
{
    w.SceneID = 1004;
    w.saveIQPoints = 321;
    // Copies just the GameState part of the window, to compare with after each refused file.
    const GameState before = w;
    struct Case {
        const char* name;
        QByteArray content;
        int messages;  // the reader's own message, after the XML reader's one for bad XML
    };
    // The first two fail in the XML reader; a document type declaration is refused even though the
    // scene beside it is valid. The others are well-formed but give no usable scene: it is absent,
    // zero, not a number, or unknown as with 99999.
    const Case cases[] = {
        {"malformed.zv2", "<gamedata><SceneID>1004</Scene", 2},
        {"dtd.zv2", "<?xml version=\"1.0\"?><!DOCTYPE gamedata [<!ENTITY a \"x\">]>"
                    "<gamedata><SceneID>1004</SceneID></gamedata>", 2},
        {"noscene.zv2", Doc("<saveHealth>50</saveHealth>"), 1},
        {"rootonly.zv2", Doc(""), 1},
        {"zero.zv2", Doc("<SceneID>0</SceneID>"), 1},
        {"letters.zv2", Doc("<SceneID>abc</SceneID>"), 1},
        {"unknown.zv2", Doc("<SceneID>99999</SceneID>"), 1},
    };
    for (const Case& c : cases) {
        res.messages.clear();
        const QString file = WriteFile(c.name, c.content);
        EXPECT_EQ(SavedGame::OpenDocument(file), nullptr) << c.name;
        EXPECT_TRUE(static_cast<GameState&>(w) == before) << c.name;
        // A refused file must not be remembered, because the next plain save would write to it
        // without asking.
        EXPECT_TRUE(w.thisFile.isEmpty()) << c.name;
        ASSERT_EQ(res.messages.size(), c.messages) << c.name << res.messages.join("|").toStdString();
        EXPECT_EQ(res.messages.last(), QString("No game data existed in the file \"%1\".\n\n"
                                               "It has not been loaded.").arg(c.name));
    }
    res.messages.clear();
    // An empty path has its own message, with no file name in it.
    EXPECT_EQ(SavedGame::OpenDocument(QString()), nullptr);
    EXPECT_EQ(res.messages, QStringList("Could not open game file due to low memory."));
}

TEST_F(SavedGameTest, ValuesAreReadLeniently)
{
    // The root name is not checked and unknown elements such as extra are skipped. Values with
    // trailing letters, exponents, percent escapes or too many digits are still read rather than
    // making the file fail.
    const QString file = WriteFile("odd.zv2", Doc(
        "<extra>1</extra><SceneID>13011.9</SceneID><SceneID>2</SceneID>"
        "<saveHealth>250</saveHealth><saveIQPoints>99999999999999999999999</saveIQPoints>"
        "<ClickBurnt>-99999999999999999999</ClickBurnt><ClickFight>12abc</ClickFight>"
        "<ClickHike>  -7</ClickHike><ClickOoze>1e3</ClickOoze>"
        "<saveCarFixed>1</saveCarFixed><saveCutPower>yes</saveCutPower>"
        "<saveBotsDisabled>0</saveBotsDisabled><savePosioned>off</savePosioned>"
        "<saveKnowLiquid></saveKnowLiquid><saveAlienMoved>TRUE</saveAlienMoved>"
        "<inventoryitem3>Mug%20%28Ooze%29</inventoryitem3><EngineCode>12%33</EngineCode>",
        "anyroot"));
    std::optional<GameState> g = SavedGame::Read(file);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->SceneID, 13011) << "the first of a repeated element counts, truncated";
    EXPECT_EQ(g->saveHealth, 100);
    EXPECT_EQ(g->saveIQPoints, 1000000) << "held to the score's range";
    EXPECT_EQ(g->ClickBurnt, 0);
    // Reading "12abc" takes the leading 12, which is then lowered to this counter's limit of 10.
    EXPECT_EQ(g->ClickFight, 10);
    // The blanks before -7 are allowed, and the negative result is raised to 0.
    EXPECT_EQ(g->ClickHike, 0);
    EXPECT_EQ(g->ClickOoze, 1000);
    EXPECT_EQ(g->TextSpeed, 12000) << "a missing bubble time";
    // The texts "1", "yes" and "TRUE" count as true, while "0", "off" and an empty element count
    // as false.
    EXPECT_TRUE(g->saveCarFixed);
    EXPECT_TRUE(g->saveCutPower);
    EXPECT_TRUE(g->saveAlienMoved);
    EXPECT_FALSE(g->saveBotsDisabled);
    EXPECT_FALSE(g->savePosioned);
    EXPECT_FALSE(g->saveKnowLiquid);
    EXPECT_EQ(g->saveItem[2], "Mug (Ooze)");
    // Percent escapes are decoded in text fields as well as in items: %33 is the digit 3, so
    // "12%33" becomes "123".
    EXPECT_EQ(g->EngineCode, "123");

    const QString low = WriteFile("low.zv2", Doc("<SceneID>1004</SceneID><saveHealth>-5</saveHealth>"
                                                 "<TextSpeed>-300</TextSpeed>"));
    g = SavedGame::Read(low);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->saveHealth, 0);
    // A negative bubble time falls back to the default of 12000 instead of the lower limit,
    // whereas health of -5 is simply raised to 0.
    EXPECT_EQ(g->TextSpeed, 12000);
    EXPECT_TRUE(res.messages.isEmpty());
}

TEST_F(SavedGameTest, NumbersAreClampedToTheRangesTheGameUses)
{
    // Each row names a member and the value it must hold after reading. For TextSpeed, 0 gives the
    // default 12000, 999 is raised to 1000 and the largest 64-bit number is lowered to 50000. The
    // upper limit differs by field: ClickFight stops at 10, ClickSeawater at 1000000.
    struct Case {
        const char* element;
        const char* text;
        qint64 GameState::*member;
        qint64 expected;
    } cases[] = {
        {"TextSpeed", "9223372036854775807", &GameState::TextSpeed, 50000},
        {"TextSpeed", "999", &GameState::TextSpeed, 1000},
        {"TextSpeed", "0", &GameState::TextSpeed, 12000},
        {"TextSpeed", "23000", &GameState::TextSpeed, 23000},
        {"saveIQPoints", "-1e30", &GameState::saveIQPoints, 0},
        {"ClickFight", "9223372036854775807", &GameState::ClickFight, 10},
        {"ClickFight", "9", &GameState::ClickFight, 9},
        {"ClickSeawater", "9223372036854775807", &GameState::ClickSeawater, 1000000},
        {"ClickTouchBeam", "-1", &GameState::ClickTouchBeam, 0},
        {"ClickHammerGlass", " \t3", &GameState::ClickHammerGlass, 3},
        {"ClickHammerGlass", "\u2003" "3", &GameState::ClickHammerGlass, 0},  // only ASCII blanks lead a number
    };
    for (const Case& c : cases) {
        // A valid scene goes into every file, since one without it would be refused before the
        // tested number mattered.
        const QString file = WriteFile("clamp.zv2", Doc(QByteArray("<SceneID>1004</SceneID><") + c.element + ">"
                                                        + c.text + "</" + c.element + ">"));
        const std::optional<GameState> g = SavedGame::Read(file);
        ASSERT_TRUE(g) << c.element << " " << c.text;
        EXPECT_EQ((*g).*c.member, c.expected) << c.element << " " << c.text;
    }
}

TEST_F(SavedGameTest, OversizedOrCrowdedFilesAreRefused)
{
    // 100 KB of attributes on one element kept the XML parser busy for
    // seconds; within the size cap they are refused by their count.
    QByteArray attributes;
    // Every attribute gets its own name (a0, a1 and so on), because a repeated name would be
    // refused as malformed XML and the count limit would go untested.
    for (int i = 0; attributes.size() < 60 * 1024; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    const QByteArray crowded = "<gamedata" + attributes + "><SceneID>1004</SceneID></gamedata>";
    const QByteArray big = Doc("<SceneID>1004</SceneID><pad>" + QByteArray(100 * 1024, 'x') + "</pad>");
    for (const QByteArray& content : {crowded, big}) {
        res.messages.clear();
        // Both documents hold the valid scene 1004, so only their size or attribute count can be
        // the reason for refusal.
        EXPECT_FALSE(SavedGame::Read(WriteFile("crowded.zv2", content)));
        ASSERT_EQ(res.messages.size(), 2) << res.messages.join("|").toStdString();
        EXPECT_TRUE(res.messages.first().contains("could not be read.")) << res.messages.first().toStdString();
    }
}

TEST_F(SavedGameTest, OpeningStopsTheOldGamesTimersAndBubble)
{
    CorePreferences::SetPrefsValue("SpeechEnabled", true);
    w.TextSpeed = 5000;
    // A spoken line, an armed one-shot timer and a compass direction set up the old game. Opening
    // must end the first two and keep the third.
    w.SpeakCharacter("Old line", 0, "");
    w.tmrAlienFightback()->SetPeriod(10000);
    w.tmrAlienFightback()->SetRunMode(GameTimer::Mode::Single);
    w.CompassDir = "South";

    const QString file = WriteFile("g.zv2", Doc("<SceneID>13011</SceneID><saveHealth>80</saveHealth>"));
    // The existing window is reused, so a timer left running from the old game would fire into the
    // newly loaded one.
    ASSERT_EQ(SavedGame::OpenDocument(file), &w);
    EXPECT_EQ(w.tmrAlienFightback()->RunMode(), GameTimer::Mode::Off);
    EXPECT_EQ(w.tmrSpeech()->RunMode(), GameTimer::Mode::Off);
    EXPECT_FALSE(w.CurrentSpeech);
    EXPECT_EQ(w.SceneID, 13011);
    EXPECT_EQ(w.saveHealth, 80);
    EXPECT_EQ(w.CompassDir, "South") << "13011 does not set the compass";
    EXPECT_EQ(w.thisFile, file);
    EXPECT_TRUE(w.CurrentPicture);
    EXPECT_EQ(CoreEngine::CurrentMusic(), "Splash");
    EXPECT_TRUE(static_cast<FakePlayer*>(w.movMusic())->playing);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(SavedGameTest, SaveTargetsAndRefusals)
{
    int dialogs = 0;
    QString answer;
    FileDialogRequest asked;
    // Captures answer by reference, so the value assigned before each save decides what the next
    // dialog returns.
    AnswerSaveDialog([&] {
        ++dialogs;
        return answer;
    }, &asked);

    // Scene 0 is the dead state. Both forms of save refuse it before any dialog opens, which gives
    // one message per call.
    w.SceneID = 0;
    w.SaveDocument(false);
    w.SaveDocument(true);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(res.messages, QStringList({"You have died and cannot save your game!",
                                         "You have died and cannot save your game!"}));

    w.SceneID = 1004;
    answer.clear();  // cancelled
    w.SaveDocument(false);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(w.thisFile.isEmpty());

    // The request was recorded even though that dialog was cancelled.
    EXPECT_EQ(asked.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(asked.nameField, "Saved Game.zv2");
    EXPECT_EQ(asked.allowedTypes, QStringList("zv2"));

    answer = Path("first.zv2");
    w._FileSave_Action();
    EXPECT_EQ(w.thisFile, answer);
    w._FileSave_Action();
    // The count is two: the cancelled dialog and the one that chose first.zv2. The second save
    // added none.
    EXPECT_EQ(dialogs, 2) << "a remembered file is written without asking";

    answer = Path("second.zv2");
    w._FileSaveGameAs_Action();
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(w.thisFile, Path("second.zv2"));

    // A write that fails keeps the earlier file, and says so plainly.
    answer = Path("third.zv2");
    res.messages.clear();
    // Only the flush step reports an error; returning 0 lets the other steps go ahead, so the save
    // fails after it has begun.
    FolderItemExtension::SetSafeSaveFaultForTests(
        [](FolderItemExtension::SafeSaveStep s) { return s == FolderItemExtension::SafeSaveStep::Flush ? EIO : 0; });
    w._FileSaveGameAs_Action();
    FolderItemExtension::SetSafeSaveFaultForTests({});
    // The remembered file changes only after a successful write, so the next plain save still goes
    // to second.zv2.
    EXPECT_EQ(w.thisFile, Path("second.zv2"));
    EXPECT_EQ(res.messages,
              QStringList{"The file \"third.zv2\" could not be saved.\n\nThe system reported: Input/output error."});
    // The failed save must leave no partial file under the chosen name.
    EXPECT_FALSE(QFileInfo::exists(answer));
}

TEST_F(SavedGameTest, LoadingWithNoGameWindowMakesOne)
{
    const QString file = WriteFile("solo.zv2", Doc("<SceneID>1004</SceneID>"));
    wndMain::SetQuitHandlerForTests([] {});
    // The window is a member of the fixture, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.ClosingForRespawn = true;
    w.close();
    // The new window belongs to no variable here. QPointer turns null when the window is
    // destroyed, which lets the end of the test check that it was.
    QPointer<wndMain> made = SavedGame::OpenDocument(file);
    ASSERT_TRUE(made);
    EXPECT_NE(made.data(), &w);
    EXPECT_EQ(made->SceneID, 1004);
    EXPECT_TRUE(made->isVisible());
    made->ClosingForRespawn = true;
    made->close();
    // Delete-on-close only posts a deletion event, and no event loop is running in this test, so
    // the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(made);
    // The handler is cleared only after the second window has closed too, since that close also
    // needs the empty one.
    wndMain::SetQuitHandlerForTests({});
}

} // namespace
