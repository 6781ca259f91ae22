#include "AppTestSupport.h"
#include "MakersServerTestSupport.h"

#include "base/ApplicationHooks.h"
#include "base/CoreFileTypes.h"
#include "bugreport/ReporterWindows.h"
#include "controls/MenuWindowTestSupport.h"
#include "controls/NSToolbarTVL.h"
#include "files/FolderDialogOptionsTVL.h"
#include "files/FolderItemExtension.h"
#include "game/SavedGame.h"
#include "game/wndMain.h"
#include "platform/SingleInstance.h"
#include "preferences/wndPreferences.h"
#include "support/EventTableRows.h"
#include "support/IdlePeers.h"
#include "support/QuestionAnswerer.h"
#include "support/SaveDialogTyping.h"
#include "support/SilentResolver.h"
#include "support/TlsFixtureServer.h"
#include "ui/MenuItem_Window.h"
#include "ui/WindowTurns.h"
#include "ui/WindowTVL.h"
#include "ui/ccMsgBox.h"
#include "ui/wndMsgBox.h"
#include "update/wndRate.h"
#include "update/wndUpdateAvailable.h"
#include "update/wndWebNotice.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <atomic>
#include <memory>
#include <thread>

using AppTest = AppFixture;

namespace {

QStringList TemporaryFiles()
{
    return QDir(QDir::tempPath()).entryList({"TVLTemp-*"}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST_F(AppTest, OneApplicationObjectWithTheReleaseVersion)
{
    EXPECT_EQ(App::instance(), app.get());
    EXPECT_EQ(App::Version(), "3.3");
    EXPECT_EQ(QString("%1.%2.%3").arg(App::MajorVersion).arg(App::MinorVersion).arg(App::BugVersion), "3.3.0");
    EXPECT_EQ(App::Description(), "Zorvath II");
    EXPECT_EQ(app->MenuBar(), MenuBarMain());
    app.reset();
    EXPECT_EQ(App::instance(), nullptr);
    EXPECT_EQ(HelpMenu(), nullptr) << "no application object, no menu bar to look in";
}

// App handles the six application events it has an Event_ handler for, and no
// window event.
TEST_F(AppTest, AnswersForItsOwnEventHandlers)
{
    for (const char* event :
         {"MenuBarSelected", "DocumentOpened", "UnhandledException", "CancelClosing", "Closing", "Opening"})
        ExpectEventAnswers({"App", [&](const QString& e) { return app->IsEventImplemented(e); }, event,
                            QByteArray(event).toLower().constData(), {"Activated", "Resized"}});
}

// The rooms below app/ reach the application object only through AppHooks():
// filled when it is made, pointing at its own seams, and emptied when it goes.
TEST_F(AppTest, TheHooksReachTheApplicationsSeamsWhileItExists)
{
    QList<QUrl> opened;
    QList<int> exits;
    app->openURL = [&](const QUrl& url) { opened << url; };
    app->exitProcess = [&](int code) { exits << code; };
    ASSERT_TRUE(AppHooks().openURL && AppHooks().exitProcess && AppHooks().quit && AppHooks().crash);
    EXPECT_TRUE(AppHooks().openURL(QUrl("https://example.com/")));
    EXPECT_TRUE(AppHooks().exitProcess(3));
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.com/")});
    EXPECT_EQ(exits, QList<int>{3});

    app->openURL = nullptr;
    EXPECT_FALSE(AppHooks().openURL(QUrl("https://example.com/"))) << "no seam: the caller opens it itself";

    app.reset();
    EXPECT_FALSE(AppHooks().openURL || AppHooks().exitProcess || AppHooks().quit || AppHooks().crash);
}

// Documents that arrive during start-up (here: named on the command line) wait
// until start-up has finished and are then opened in arrival order, each once;
// an empty entry is skipped.
TEST_F(AppTest, DocumentsQueuedDuringStartUpOpenAfterItInOrder)
{
    QStringList opened;
    app->loadSavedGame = [&](const QString& file) { opened << file; };
    const QString cwd = QDir::currentPath();

    app->OpenCommandLineDocuments({"/saves/one.zv2", "file:///saves/two%20words.zv2", "--verbose", "three.zv2"});
    app->OpenDocument(QString());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(Startup::HaltedDocuments,
              (QStringList{"/saves/one.zv2", "/saves/two words.zv2", cwd + "/three.zv2", QString()}));

    app->Event_Opening();
    EXPECT_EQ(opened, (QStringList{"/saves/one.zv2", "/saves/two words.zv2", cwd + "/three.zv2"}));
    EXPECT_EQ(Startup::HaltedDocuments.size(), 4) << "the queue is kept";

    // Once start-up is handled a document opens at once.
    app->OpenDocument(QStringLiteral("/saves/later.zv2"));
    EXPECT_EQ(opened.last(), "/saves/later.zv2");
    EXPECT_EQ(opened.size(), 4);
}

// The same road with the real saved-game reader: the game named at launch is
// loaded into the start-up game window once that window exists.
TEST_F(AppTest, ASavedGameNamedAtLaunchLoadsIntoTheFirstGameWindow)
{
    QTemporaryDir saves;
    const QString file = saves.filePath("launch.zv2");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    GameState saved;
    saved.SceneID = 2;
    saved.saveHealth = 77;
    saved.saveIQPoints = 321;
    saved.TextSpeed = 9000;
    out.write(SavedGame::Write(saved).toByteArray());
    out.close();

    app->OpenCommandLineDocuments({file});
    EXPECT_TRUE(openWindows<wndMain>().isEmpty());
    app->Event_Opening();

    const QList<wndMain*> games = openWindows<wndMain>();
    ASSERT_EQ(games.size(), 1);
    EXPECT_EQ(games[0]->saveIQPoints, 321);
    EXPECT_EQ(games[0]->saveHealth, 77);
    EXPECT_EQ(games[0]->thisFile, file);
    EXPECT_EQ(messages, QStringList());
}

// A game named at launch counts as one chosen in a dialog: Save Game As then
// opens in its folder, and a name typed there with a dot of its own still gets
// the saved-game type.
TEST_F(AppTest, SaveAsAfterAGameNamedAtLaunchOpensInItsFolder)
{
    CoreFileTypes::_Initialize(); // as the program does before its application object
    FolderItemExtension::SetFileDialogAnswererForTests({});
    FolderItemExtension::ForgetLastDialogFolderForTests();
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir("games"));
    const QString games = QDir(root.filePath("games")).absolutePath();
    QFile out(games + "/start.zv2");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    GameState saved;
    saved.SceneID = 2;
    out.write(SavedGame::Write(saved).toByteArray());
    out.close();

    // zorvath2 games/start.zv2, started in the folder above games/.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(root.path());
    app->OpenCommandLineDocuments({"games/start.zv2"});
    QDir::setCurrent(cwd);
    app->Event_Opening();
    const QList<wndMain*> windows = openWindows<wndMain>();
    ASSERT_EQ(windows.size(), 1);
    wndMain* game = windows[0];
    QApplication::setActiveWindow(game);

    SaveDialogSeen seen;
    TypeIntoNextSaveDialog(game, "Dr. Vex", seen);
    ASSERT_TRUE(ChooseFromMenuBar(game, "File", "Save Game As..."));

    EXPECT_EQ(seen.folder, games);
    EXPECT_TRUE(QFileInfo::exists(games + "/Dr. Vex.zv2"));
    EXPECT_EQ(game->thisFile, games + "/Dr. Vex.zv2");
    EXPECT_EQ(messages, QStringList());
    FolderItemExtension::ForgetLastDialogFolderForTests();
}

// Save Game As refuses a name that cannot be saved while its dialog is open:
// the dialog stays open with a sentence of what is wrong, and nothing is
// written, neither the game nor a temporary copy of it. A name that fits
// exactly once the type is added is saved; one typed with the type is counted
// and saved as typed.
TEST_F(AppTest, SaveAsRefusesANameThatCannotBeSavedAndLeavesNoTemporaryFile)
{
    CoreFileTypes::_Initialize(); // as the program does before its application object
    FolderItemExtension::SetFileDialogAnswererForTests({});
    QTemporaryDir saves;
    FolderItemExtension::RememberChosenFile(saves.filePath("earlier.zv2")); // the dialog opens there
    app->Event_Opening();
    const QList<wndMain*> windows = openWindows<wndMain>();
    ASSERT_EQ(windows.size(), 1);
    wndMain* game = windows[0];
    QApplication::setActiveWindow(game);
    const QStringList temporaryBefore = TemporaryFiles();

    const QString e = QString::fromUtf8("\xC3\xA9"); // two bytes
    const QString tooLong = "\" is too long: with \".zv2\" added it has 256 bytes, and a file name can have at most 255.";
    const struct {
        QString typed;
        QString refusal; // none: saved as `savedAs`
        QString savedAs;
    } cases[] = {
        {"nosuch/x", "The folder \"nosuch\" does not exist.", {}},
        {QString(252, 'a'), "The name \"" + QString(43, 'a') + QChar(0x2026) + QString(16, 'a') + tooLong, {}},
        {QString(251, 'a'), {}, QString(251, 'a') + ".zv2"}, // 255 bytes with ".zv2": fits exactly
        // Typed with its type, the name is counted as typed: it gets no second one.
        // In bytes: Qt's own dialog counts characters, of which these have 130.
        {e.repeated(126) + ".zv2",
         "The name \"" + e.repeated(43) + QChar(0x2026) + e.repeated(12)
             + ".zv2\" is too long: it has 256 bytes, and a file name can have at most 255.",
         {}},
        {e.repeated(125) + "b.zv2", {}, e.repeated(125) + "b.zv2"},
    };
    QStringList savedFiles;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        QuestionAnswerer ok(QMessageBox::Ok);
        SaveDialogSeen seen;
        TypeIntoNextSaveDialog(game, c.typed, seen);
        ASSERT_TRUE(ChooseFromMenuBar(game, "File", "Save Game As..."));
        const bool saved = c.refusal.isEmpty();
        EXPECT_EQ(seen.stayedOpen, !saved);
        EXPECT_EQ(ok.asked, saved ? QStringList() : QStringList{c.refusal});
        if (saved) {
            savedFiles << c.savedAs;
            EXPECT_TRUE(QFileInfo::exists(saves.filePath(c.savedAs)));
            EXPECT_EQ(game->thisFile, saves.filePath(c.savedAs));
        }
        EXPECT_EQ(TemporaryFiles(), temporaryBefore);
        EXPECT_EQ(messages, QStringList()) << "the save itself did not fail";
    }
    QStringList inFolder = QDir(saves.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    inFolder.sort();
    savedFiles.sort();
    EXPECT_EQ(inFolder, savedFiles);
    FolderItemExtension::ForgetLastDialogFolderForTests();
}

TEST_F(AppTest, NewGameReplacesTheOldGameWindowWithoutQuitting)
{
    app->Event_Opening();
    ASSERT_EQ(openWindows<wndMain>().size(), 1);
    wndMain* first = openWindows<wndMain>().first();
    first->SceneID = 2001;
    first->saveHealth = 40;

    ASSERT_TRUE(MenuBarMain()->Trigger(QStringLiteral("FileNewGame"), nullptr));

    const QList<wndMain*> games = openWindows<wndMain>();
    ASSERT_EQ(games.size(), 1);
    EXPECT_NE(games[0], first);
    EXPECT_EQ(games[0]->SceneID, 2);
    EXPECT_EQ(games[0]->saveHealth, 100);
    EXPECT_FALSE(app->IsQuitting());
    EXPECT_EQ(forcedQuits, 0);
}

namespace {

// The running copy's end of the hand-over on a private socket, passing what
// later starts hand over to the application as the program does.
struct HandingOverTo {
    explicit HandingOverTo(App& app) { app.ServeLaterStarts(running); }
    QTemporaryDir runtime;
    const QString socket = runtime.filePath("zv.socket");
    SingleInstance running {socket};
    const bool listening = running.Listen();
};

// A window that refuses its first close, as one with unsaved changes would.
class StubbornWindow : public WindowTVL {
public:
    explicit StubbornWindow(int& requests) : closeRequests(requests) {}

protected:
    bool CancelClosing(bool appQuitting) override
    {
        Q_UNUSED(appQuitting);
        return ++closeRequests == 1;
    }

private:
    int& closeRequests;
};

} // namespace

// Quit closes every window (asking a refusing one twice), saves the preferences
// once, and a second request while it runs is ignored; the event loop ends with 0.
TEST_F(AppTest, QuitFromTheMenuRunsOnceAndEndsWithCodeZero)
{
    CorePreferences::Load();
    CorePreferences::SetPrefsValue(QStringLiteral("LastVersion"), QVariant());
    int closeRequestsSeen = 0;
    auto* stubborn = new StubbornWindow(closeRequestsSeen);  // deletes itself once closed
    QPointer<StubbornWindow> guard(stubborn);
    stubborn->show();

    QTimer::singleShot(0, [] {
        MenuBarMain()->Trigger(QStringLiteral("FileQuit"), nullptr);
        MenuBarMain()->Trigger(QStringLiteral("FileQuit"), nullptr);
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);

    EXPECT_TRUE(app->IsQuitting());
    EXPECT_TRUE(!guard || !guard->isVisible());
    EXPECT_EQ(closeRequestsSeen, 2);
    EXPECT_EQ(CorePreferences::GetPrefsStrValue(QStringLiteral("LastVersion")), "3.3");
}

TEST_F(AppTest, AnUncaughtExceptionIsReportedAndEndsWithCodeOne)
{
    EXPECT_TRUE(app->Event_UnhandledException(QStringLiteral("std::runtime_error"), QStringLiteral("boom")));
    EXPECT_EQ(exitCodes, QList<int>{1});
    ASSERT_EQ(crashLogs.size(), 1);
    EXPECT_TRUE(crashLogs[0].contains("\nException Type: std::runtime_error\nMessage: boom\n"));
    EXPECT_TRUE(logHas("Message: boom"));

    // A second exception (say, from the crash window) opens nothing more and still ends the process.
    EXPECT_TRUE(app->Event_UnhandledException(QStringLiteral("std::logic_error"), QStringLiteral("again")));
    EXPECT_EQ(exitCodes, (QList<int>{1, 1}));
    EXPECT_EQ(crashLogs.size(), 1);
}

// A second start of the program with a saved game hands the file to the
// running copy and exits 0; the running copy loads the game into its game
// window. It does so also while peers that connected and said nothing hold
// every place the running copy serves.
TEST_F(AppTest, ASecondStartHandsItsSavedGameToTheRunningCopyAndExits)
{
    const QString program = QStringLiteral(ZV_TEST_BINARY_DIR "/bin/zorvath2");
    ASSERT_TRUE(QFileInfo::exists(program));
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QTemporaryDir saves;

    app->Event_Opening();
    ASSERT_EQ(openWindows<wndMain>().size(), 1);
    const QString socket = runtime.filePath("com.tavrelsw.ZorvathII.socket");
    SingleInstance running(socket);
    ASSERT_TRUE(running.Listen());
    QObject::connect(&running, &SingleInstance::FilesReceived, app.get(), &App::OpenHandedOverDocuments);

    for (const int silentPeers : {0, SingleInstance::kMaxConnections}) {
        SCOPED_TRACE(silentPeers);
        GameState saved;
        saved.SceneID = 2;
        saved.saveHealth = 64;
        saved.saveIQPoints = 400 + silentPeers;
        const QString name = QStringLiteral("second-%1.zv2").arg(silentPeers);
        QFile out(saves.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(SavedGame::Write(saved).toByteArray());
        out.close();

        const IdlePeers silent(socket, silentPeers);
        ASSERT_TRUE(silent.AllConnected());
        QTest::qWait(50); // the running copy takes them in

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(saves.path());
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(program, {name});
        ASSERT_TRUE(finished.wait(60000)) << second.readAllStandardError().toStdString();
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);

        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return openWindows<wndMain>().value(0)->saveIQPoints == saved.saveIQPoints; }, 5000));
        const QList<wndMain*> games = openWindows<wndMain>();
        ASSERT_EQ(games.size(), 1) << "loaded into the running window, not a new one";
        EXPECT_EQ(games[0]->saveHealth, 64);
        EXPECT_EQ(games[0]->thisFile, saves.filePath(name));
    }
}

// A flood of hand-overs of files that are no saved games, each of which shows a
// box: the boxes come one after the other, never inside each other, at most
// the queue's worth of them, and what did not fit is logged. The player
// answers each box only once the flood is over.
TEST_F(AppTest, AFloodOfHandedOverFilesOpensOneBoxAtATime)
{
    CoreBasicUI::SetMsgBoxInterceptor({});  // real boxes, answered below
    app->Event_Opening();
    HandingOverTo copy(*app);
    ASSERT_TRUE(copy.listening);
    const QString& socket = copy.socket;

    constexpr int kStarts = 100;
    std::atomic<int> handedOver = 0;
    std::atomic<bool> sent = false;
    std::thread starts([&] {
        for (int i = 0; i < kStarts; ++i)
            handedOver += SingleInstance(socket).HandOff({QStringLiteral("/nowhere/not-a-game-%1.txt").arg(i)}) ? 1 : 0;
        sent = true;
    });
    // A start ends once it has confirmed; the running copy takes its files when
    // it reads the confirmation, which may be after the start has gone.
    QSignalSpy received(&copy.running, &SingleInstance::FilesReceived);
    auto allReceived = [&] { return sent && received.size() == kStarts; };

    int mostOpen = 0;
    int answered = 0;
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] {
        const QList<wndMsgBoxModal*> boxes = openWindows<wndMsgBoxModal>();
        mostOpen = qMax(mostOpen, int(boxes.size()));
        if (allReceived() && !boxes.isEmpty()) {
            QTest::mouseClick(boxes.first()->ctnMsgBox()->btnDismiss(), Qt::LeftButton);
            ++answered;
        }
    });
    player.start(5);
    const bool drained = QTest::qWaitFor(
        [&] { return allReceived() && app->HandedOverDocumentsWaiting() == 0 && openWindows<wndMsgBoxModal>().isEmpty(); },
        60000);
    player.stop();
    starts.join();

    ASSERT_TRUE(drained);
    EXPECT_EQ(handedOver, kStarts) << "every start was answered, also while a box was open";
    EXPECT_EQ(mostOpen, 1);
    // The first file's box was open while the others arrived: 64 waited, the
    // rest were dropped, in one burst that ended when the first box went.
    EXPECT_EQ(answered, 1 + App::kMaxHandedOverDocuments);
    QStringList drops;
    for (const QString& line : CoreBasicUI::DebugLogLines()) {
        if (line.contains("handed-over files were dropped"))
            drops.prepend(line);
    }
    EXPECT_EQ(drops, (QStringList {
                         "1 handed-over files were dropped, 64 already wait to open: /nowhere/not-a-game-65.txt",
                         QStringLiteral("%1 more handed-over files were dropped before the queue had room again.")
                             .arg(kStarts - 2 - App::kMaxHandedOverDocuments),
                     }));
    EXPECT_EQ(openWindows<wndMain>().size(), 1);
}

// Starts that each hand over as many long paths as a message may carry,
// while the queue is full: the debug log keeps one short line for the burst,
// not the paths, and says how many more were dropped once the queue has room.
TEST_F(AppTest, AFloodOfLongHandedOverPathsKeepsTheDebugLogSmall)
{
    QStringList opened;
    app->loadSavedGame = [&](const QString& file) { opened << file; };
    HandingOverTo copy(*app);
    ASSERT_TRUE(copy.listening);
    const QString& socket = copy.socket;

    // Paths of characters outside the basic plane (four bytes each as sent,
    // two UTF-16 units when kept), of both parities, as long as a message
    // allows: a cut must not split a character.
    const QString clef = QStringLiteral("\U0001D11E");
    auto message = [&](int start) {
        QStringList files;
        for (int i = 0; i < SingleInstance::kMaxFiles; ++i)
            files << QStringLiteral("/%1/").arg(QString(1 + i % 2, u's')) + clef.repeated(980)
                         + QStringLiteral("-%1-%2.zv2").arg(start).arg(i);
        return files;
    };
    ASSERT_LE(SingleInstance::EncodeMessage(message(99)).size(), 4 + SingleInstance::kMaxMessageBytes);

    // Start-up has not finished: the first start fills the queue, every later
    // one is dropped whole.
    constexpr int kStarts = 60;
    std::atomic<int> handedOver = 0;
    std::atomic<bool> sent = false;
    QSignalSpy received(&copy.running, &SingleInstance::FilesReceived);
    std::thread starts([&] {
        for (int i = 0; i < kStarts; ++i)
            handedOver += SingleInstance(socket).HandOff(message(i)) ? 1 : 0;
        sent = true;
    });
    // The last start may end before the running copy has read its confirmation.
    const bool done = QTest::qWaitFor([&] { return sent && received.size() == kStarts; }, 30000);
    starts.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(handedOver, kStarts);
    EXPECT_EQ(app->HandedOverDocumentsWaiting(), App::kMaxHandedOverDocuments);

    auto dropLines = [] {
        QStringList drops;
        for (const QString& line : CoreBasicUI::DebugLogLines()) {
            if (line.contains("handed-over files were dropped"))
                drops << line;
        }
        return drops;
    };
    auto heldBytes = [] {
        qsizetype bytes = 0;
        for (const QString& line : CoreBasicUI::DebugLogLines())
            bytes += line.capacity() * qsizetype(sizeof(QChar));
        return bytes;
    };
    EXPECT_LT(heldBytes(), 16 * 1024) << "the flood sent " << (kStarts - 1) * 64 * 980 * 4 << " bytes of paths";
    QStringList drops = dropLines();
    ASSERT_EQ(drops.size(), 1) << drops.size() << " lines";
    const QString& first = drops.first();
    EXPECT_TRUE(first.startsWith("64 handed-over files were dropped, 64 already wait to open: /s/"));
    EXPECT_TRUE(first.contains("-1-2.zv2")) << "the cut keeps the file's name";
    EXPECT_TRUE(first.endsWith(" and 61 more")) << qPrintable(first.right(40));
    EXPECT_EQ(QString::fromUtf8(first.toUtf8()), first) << "no half of a character";
    EXPECT_LT(first.size(), 1000);

    // Once start-up has finished the queue opens and has room again: the rest
    // of the burst is counted in one more line.
    app->Event_Opening();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == App::kMaxHandedOverDocuments; }, 10000));
    EXPECT_EQ(opened.first(), message(0).first());
    drops = dropLines();
    ASSERT_EQ(drops.size(), 2);
    EXPECT_EQ(drops.first(), QStringLiteral("%1 more handed-over files were dropped before the queue had room again.")
                                 .arg((kStarts - 2) * SingleInstance::kMaxFiles));
}

// A start that gave up on a hung running copy (it answered nothing within the
// start's time) runs as a second copy with its game: when the running copy
// comes back it must not open the same game too. A start that is answered in
// time still hands its game over.
TEST_F(AppTest, AGameWhoseStartGaveUpOnAHungCopyIsNotOpenedThere)
{
    QStringList opened;
    app->loadSavedGame = [&](const QString& file) { opened << file; };
    app->Event_Opening();
    HandingOverTo copy(*app);
    ASSERT_TRUE(copy.listening);
    const QString& socket = copy.socket;

    // This thread, the running copy's, serves no event while the start waits.
    std::atomic<int> gaveUp = -1;
    std::thread hung([&] { gaveUp = int(SingleInstance(socket).HandOffOrListen({"/saves/gave-up.zv2"}, 600)); });
    hung.join();
    EXPECT_EQ(gaveUp, int(SingleInstance::StartRole::SecondCopy));

    std::atomic<int> answered = -1;
    std::thread later([&] { answered = int(SingleInstance(socket).HandOffOrListen({"/saves/answered.zv2"})); });
    const bool loaded = QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000);
    later.join();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(answered, int(SingleInstance::StartRole::HandedOver));
    EXPECT_EQ(opened, QStringList{"/saves/answered.zv2"});
    EXPECT_EQ(openWindows<wndMain>().size(), 1);
}

// The update checker's connection thread must end while Qt's application
// object still exists: left to go with it, a TLS connection closed on that
// thread made Qt warn at every quit after a failed certificate check.
TEST_F(AppTest, TheCheckersGoWithTheApplicationObject)
{
    app->Event_Opening();
    const QPointer<QObject> checker = CoreBasicUI::xUpdateChecker;
    ASSERT_TRUE(checker);
    ASSERT_TRUE(CoreWhiteLabel::xWebNoticeChecker);
    app.reset();
    EXPECT_FALSE(checker);
    EXPECT_FALSE(CoreWhiteLabel::xWebNoticeChecker);
}

// A failed check's error is longer than the Updates pane's line, and the
// preferences window cannot be widened: the line ends with "…" and the whole
// error shows as its tool tip, where the error was cut at the edge, unreadable.
TEST_F(AppTest, TheUpdatesPaneShowsAFailedChecksWholeError)
{
    CorePreferences::Load();
    app->Event_Opening();
    ASSERT_EQ(openWindows<wndMain>().size(), 1);
    wndMain* game = openWindows<wndMain>().first();
    game->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(game));
    ASSERT_TRUE(ChooseFromMenuBar(game, "Edit", QStringLiteral("Preferences\u2026")));
    ASSERT_EQ(openWindows<wndPreferences>().size(), 1);
    wndPreferences* preferences = openWindows<wndPreferences>().first();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preferences));
    auto* updates = qobject_cast<QToolButton*>(preferences->xToolbar()->xMacToolbar->widgetForAction(
        preferences->xToolbar()->GetToolbarItemMac("btnSoftwareUpdate")));
    ASSERT_NE(updates, nullptr);
    QTest::mouseClick(updates, Qt::LeftButton);
    ccSoftwareUpdate* pane = preferences->ccSoftwareUpdate1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->isVisible(); }, 3000));

    // The fixture's server refuses every connection.
    QTest::mouseClick(pane->btnUpdateCheck(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return pane->btnUpdateCheck()->isEnabled()
                   && CorePreferences::GetPrefsStrValue("SoftwareUpdateLastMsg").startsWith("Error: ");
        },
        20000));
    const QString error = CorePreferences::GetPrefsStrValue("SoftwareUpdateLastMsg");
    QLabel* status = pane->lblSoftwareUpdateBigStatus();
    ASSERT_GT(status->fontMetrics().horizontalAdvance(error), status->width()) << error.toStdString();

    const QString shown = status->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(error.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), status->contentsRect().width()) << "cut at the edge";
    EXPECT_EQ(preferences->width(), 481);

    // The pointer resting on the line shows the whole error. Moved through
    // the window, as the window system moves it: QTest moves a widget's
    // pointer without a move event.
    QTest::mouseMove(preferences->windowHandle(), status->mapTo(preferences, status->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), error);
}

// Files handed over while start-up still runs wait for it, and then open
// after the documents named at launch, in the order they came.
TEST_F(AppTest, FilesHandedOverDuringStartUpOpenAfterIt)
{
    QStringList opened;
    app->loadSavedGame = [&](const QString& file) { opened << file; };
    app->OpenCommandLineDocuments({"/saves/launch.zv2"});
    app->OpenHandedOverDocuments({"/saves/one.zv2", "/saves/two.zv2"});
    QTest::qWait(20);
    EXPECT_TRUE(opened.isEmpty());

    app->Event_Opening();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 3; }, 2000)) << opened.join(", ").toStdString();
    EXPECT_EQ(opened, (QStringList{"/saves/launch.zv2", "/saves/one.zv2", "/saves/two.zv2"}));
    EXPECT_EQ(app->HandedOverDocumentsWaiting(), 0);
}

// A box that is already open, whoever opened it, holds a handed-over file
// back until it has gone.
TEST_F(AppTest, AHandedOverFileWaitsForAnOpenBox)
{
    QStringList opened;
    app->loadSavedGame = [&](const QString& file) { opened << file; };
    app->Event_Opening();
    auto box = std::make_unique<QWidget>();
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    app->OpenHandedOverDocuments({"/saves/one.zv2"});
    QTest::qWait(500);
    EXPECT_TRUE(opened.isEmpty());
    box.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1; }, 2000));
    EXPECT_EQ(opened, QStringList{"/saves/one.zv2"});
}

// Once the quit has begun no document opens: neither a file handed over in the
// same moment nor the documents named at launch, should the rest of start-up
// (which waits for the title's first frame) come in after the quit.
TEST_F(AppTest, NoDocumentOpensOnceTheQuitHasBegun)
{
    QStringList opened;
    app->loadSavedGame = [&](const QString& file) { opened << file; };
    app->OpenCommandLineDocuments({"/saves/launch.zv2"});
    ASSERT_NE(app->OpenTitleScreen(), nullptr);
    QTimer::singleShot(0, [&] {
        app->OpenHandedOverDocuments({"/saves/handed.zv2"});
        MenuBarMain()->Trigger(QStringLiteral("FileQuit"), nullptr);
        app->FinishOpening();
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(app->IsQuitting());
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    EXPECT_EQ(app->HandedOverDocumentsWaiting(), 1);
}

namespace {

// The maker's server has a newer version to download and an announcement.
class AppQuitTest : public MakersServerFixture {
protected:
    void SetUp() override
    {
        MakersServerFixture::SetUp();
        ServeNews("/dl/update.zip");
        TlsFixtureServer::Reply file;
        file.body = QByteArray(4000, 'z');
        file.contentType = "application/zip";
        server.Route("/dl/update.zip", file);

        // Each test starts as the announcement's first showing.
        for (const QString& key : {wndWebNotice::kAcknowledgedKey, wndWebNotice::kIgnoredKey})
            CorePreferences::AppRemoveKeyTVL(CorePreferences::kOwnDomainId, key);
        CorePreferences::ResetForTests();
        CoreBasicUI::SetInternetConnectionForTests(true);
        FolderItemExtension::SetRevealHandlerForTests([](const QString&) {});
        for (const QString& name : TemporaryFiles())
            QFile::remove(QDir(QDir::tempPath()).filePath(name));
    }

    void TearDown() override
    {
        FolderItemExtension::SetRevealHandlerForTests({});
        MakersServerFixture::TearDown();
        QDir(QDir::home().filePath("Downloads")).removeRecursively();
    }

    // Starts the program: the update window opens at the end of start-up, and
    // the announcement that the next web check brings waits its turn behind
    // it, its page written to the temporary folder beside the release notes'.
    wndUpdateAvailable* OpenUpdateWithAnAnnouncementWaiting()
    {
        app->Event_Opening();
        if (!QTest::qWaitFor([this] { return openWindows<wndUpdateAvailable>().size() == 1; }, 10000))
            return nullptr;
        CoreWhiteLabel::CheckForWebNotices();
        if (!QTest::qWaitFor([] { return WindowTurns::WaitingTVL() == 1; }, 10000))
            return nullptr;
        EXPECT_EQ(TemporaryFiles().filter(QRegularExpression("^TVLTemp-.*\\.html$")).size(), 2)
            << TemporaryFiles().join(' ').toStdString();
        return openWindows<wndUpdateAvailable>().value(0);
    }

    // The announcement that waited, never shown, counts as seen or ignored in
    // the stored preferences, and would never come again.
    static QString RecordedNotices()
    {
        return CorePreferences::GetPrefsStrValue(wndWebNotice::kAcknowledgedKey)
               + CorePreferences::GetPrefsStrValue(wndWebNotice::kIgnoredKey);
    }
};

} // namespace

// Ctrl+Q with an announcement waiting behind the update window: the program
// ends and leaves nothing of its own in the temporary folder, neither the
// waiting announcement's page nor the update window's. The announcement,
// dropped unseen, is not recorded as seen: the next start shows it.
TEST_F(AppQuitTest, QuitWithAnAnnouncementWaitingLeavesTheTemporaryFolderEmpty)
{
    wndUpdateAvailable* update = OpenUpdateWithAnAnnouncementWaiting();
    ASSERT_TRUE(update);
    update->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(update));

    QTimer::singleShot(0, update, [update] { QTest::keyClick(update, Qt::Key_Q, Qt::ControlModifier); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(app->IsQuitting());
    EXPECT_EQ(TemporaryFiles(), QStringList());
    EXPECT_EQ(RecordedNotices(), QString());
}

// Quit & Install with an announcement waiting: while "The update has been
// saved" is on screen a later start hands over a game, and the copy on its
// way out does not take it: the start runs as the one copy and opens it
// itself. The program then ends, its temporary folder empty and the
// announcement not recorded as seen.
TEST_F(AppQuitTest, QuitAndInstallTakesNoMoreGamesAndLeavesTheTemporaryFolderEmpty)
{
    QStringList opened;
    app->loadSavedGame = [&](const QString& file) { opened << file; };
    HandingOverTo copy(*app);
    ASSERT_TRUE(copy.listening);
    wndUpdateAvailable* update = OpenUpdateWithAnAnnouncementWaiting();
    ASSERT_TRUE(update);
    QTest::mouseClick(update->btnDownload(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([update] { return update->btnDownload()->text() == "Quit && Install"; }, 10000));

    std::atomic<int> role = -1;
    CoreBasicUI::SetMsgBoxInterceptor([&](const QString& text) {
        messages << text;
        if (!text.startsWith("The update has been saved."))
            return;
        // A QThread: a start that takes the place listens, with a socket notifier.
        std::unique_ptr<QThread> start(QThread::create(
            [&] { role = int(SingleInstance(copy.socket).HandOffOrListen({"/saves/later.zv2"})); }));
        start->start();
        (void)QTest::qWaitFor([&] { return role >= 0; }, SingleInstance::kHandOffPatienceMs + 5000);
        start->wait();
    });
    QTimer::singleShot(0, update, [update] { QTest::mouseClick(update->btnDownload(), Qt::LeftButton); });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The update has been saved.")) << messages[0].toStdString();
    EXPECT_EQ(role, int(SingleInstance::StartRole::Listening)) << "the start runs as the one copy, with its game";
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    EXPECT_EQ(TemporaryFiles(), QStringList());
    EXPECT_EQ(RecordedNotices(), QString());
}

// Ctrl+Q while the start-up check waits for a DNS server that never answers:
// the program ends at once, its update check with it, where the C library's
// resolver would go on for a minute.
TEST_F(AppQuitTest, QuitDuringTheStartUpChecksNameLookUpEndsAtOnce)
{
    SilentResolver dns(30, 2);
    if (!dns.ready())
        GTEST_SKIP() << dns.error.toStdString();
    CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey,
                                   QStringLiteral("https://updates.zorvath-test.example:%1").arg(server.Port()));
    app->Event_Opening();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dns.Queries() > 0; }, 10000)) << "the check looks its server up";
    wndMain* game = openWindows<wndMain>().value(0);
    ASSERT_TRUE(game);
    game->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(game));

    QElapsedTimer clock;
    QTimer::singleShot(0, game, [&clock, game] {
        clock.start();
        QTest::keyClick(game, Qt::Key_Q, Qt::ControlModifier);
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(app->IsQuitting());
    // What the program's main does once its event loop has ended.
    app.reset();
    EXPECT_LT(clock.elapsed(), 5000);
}

namespace {

bool ListedInWindowMenu(const WindowTVL* window)
{
    for (MenuModelItem* child : MenuModel::Main().Find(QStringLiteral("WindowMenu"))->Children()) {
        if (auto* item = qobject_cast<MenuItem_Window*>(child); item && item->Window() == window)
            return true;
    }
    return false;
}

} // namespace

// Every window that opens over the game is transient for it where the window
// manager sees it, so that a click on the game does not send it behind: Qt's
// X11 back end writes WM_TRANSIENT_FOR only for a window of a dialog type
// (Dialog, Sheet, Tool) that has a transient parent. The game window itself
// stays a normal window, and each keeps its place in the Window menu.
TEST_F(AppTest, EveryWindowOverTheGameIsADialogTypeTransientForIt)
{
    CorePreferences::Load();
    app->Event_Opening();
    ASSERT_EQ(openWindows<wndMain>().size(), 1);
    wndMain* game = openWindows<wndMain>().first();

    auto fromMenu = [game](const char* menu, const char* item) {
        return [=] { EXPECT_TRUE(ChooseFromMenuBar(game, menu, QString::fromUtf8(item))) << item; };
    };
    const struct {
        const char* what;
        std::function<void()> open;
        bool listed;
    } cases[] = {
        {"About", fromMenu("Help", "About Zorvath II"), false},
        {"Contact Support", fromMenu("Help", "Contact Support..."), true},
        {"Debug Log", fromMenu("Help", "Debug Log"), true},
        {"Version History", fromMenu("Help", "Version History"), false},
        {"Preferences", fromMenu("Edit", "Preferences\u2026"), false},
        {"Update Available", [] { (new wndUpdateAvailable)->Show(QString(), false); }, true},
        {"announcement", [] { (new wndWebNotice)->Show(QString(), false); }, true},
        {"rating", [] { (new wndRate)->Show(QString(), false); }, true},
        {"crash report", [] { BugReporter::OpenFloatingCrashReport(QStringLiteral("crash"), QString()); }, false},
    };
    for (const auto& c : cases) {
        game->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(game)) << c.what;
        const QList<WindowTVL*> before = WindowTVL::OpenWindowsTVL();
        c.open();
        WindowTVL* window = nullptr;
        for (WindowTVL* w : WindowTVL::OpenWindowsTVL()) {
            if (!before.contains(w) && w->isVisible())
                window = w;
        }
        ASSERT_NE(window, nullptr) << c.what;
        const Qt::WindowType type = window->windowHandle()->type();
        EXPECT_TRUE(type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool) << c.what << ": " << type;
        EXPECT_EQ(window->windowHandle()->transientParent(), game->windowHandle()) << c.what;
        EXPECT_EQ(ListedInWindowMenu(window), c.listed) << c.what;
        window->close();
    }
    EXPECT_EQ(game->windowHandle()->type(), Qt::Window);
    EXPECT_EQ(game->windowHandle()->transientParent(), nullptr);

    // The crash window is modal: looked at while it is up.
    QWindow* crashParent = nullptr;
    Qt::WindowType crashType = Qt::Window;
    WindowTVL::SetModalLoopForTests([&](WindowTVL& crash) {
        crashParent = crash.windowHandle()->transientParent();
        crashType = crash.windowHandle()->type();
        crash.close();
    });
    BugReporter::OpenCrashWindow(QStringLiteral("crash"));
    EXPECT_EQ(crashType, Qt::Dialog);
    EXPECT_EQ(crashParent, game->windowHandle());
    WindowTVL::SetModalLoopForTests({});
    EXPECT_EQ(messages, QStringList());
}
