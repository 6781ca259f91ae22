#include "app/App.h"

#include "app/CoreWhiteLabel.h"
#include "app/MenuAccessors.h"
#include "app/Startup.h"
#include "base/ApplicationHooks.h"
#include "base/CoreFileTypes.h"
#include "base/ProductText.h"
#include "bugreport/BugReporter.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "core/LocalPreferences.h"
#include "files/FolderDialogOptionsTVL.h"
#include "game/CoreEngine.h"
#include "game/SavedGame.h"
#include "game/wndMain.h"
#include "platform/SingleInstance.h"
#include "preferences/wndPreferences.h"
#include "ui/EventTableTVL.h"
#include "ui/WindowTVL.h"
#include "update/SoftwareUpdate.h"
#include "update/TimerCheckWebGlobal.h"
#include "update/WebNotices.h"
#include "util/GlobalMethods.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QTimeZone>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

App* theApp = nullptr;

const QString& kMusicVolumeKey = LocalPreferences::kMusicVolume;

// Each track of the Music menu is the file of the same name.
bool playTrack(const QString& name)
{
    CoreEngine::LoadMusic(name + QStringLiteral(".mp3"), name);
    return true;
}

bool setVolume(App& app, const QString& value)
{
    CorePreferences::SetPrefsValue(kMusicVolumeKey, value);
    app.AssignMusicVolume(-1);
    return true;
}

} // namespace

App::App(QObject* parent)
    : QObject(parent)
{
    Q_ASSERT(!theApp);
    theApp = this;
    exitProcess = [](int code) {
        std::fflush(nullptr);
        std::_Exit(code);
    };
    chooseGameFile = [] {
        return FolderItemExtension::GetOpenFileTVL(QStringLiteral("Choose a Game Save"), QString(), QString(),
                                                   {CoreFileTypes::GameFile()});
    };
    loadSavedGame = [](const QString& file) { SavedGame::OpenDocument(file); };
    // What the rooms below reach only through the application object.
    ApplicationHooks& hooks = AppHooks();
    hooks.quit = [this] { Quit(); };
    hooks.openURL = [this](const QUrl& url) {
        if (!openURL)
            return false;
        openURL(url);
        return true;
    };
    hooks.exitProcess = [this](int code) {
        if (!exitProcess)
            return false;
        exitProcess(code);
        return true;
    };
    hooks.crash = [](const QString& typeName, const QString& description, const QString& extraDetails) {
        BugReporter::HandleCrash(typeName, description, QString(), extraDetails);
        BugReporter::EndProcessAfterCrash();
    };
    MenuBarMain();
}

App::~App()
{
    Startup::xTimerCheckGlobalWeb.reset();
    // The checkers' network objects must go while Qt's application object
    // still exists: each takes its connection thread with it, and a TLS
    // connection that thread closes after the application object has gone
    // makes Qt connect to nothing (a warning at every quit after a failed
    // certificate check, when the update checker went with the application).
    CoreWhiteLabel::xWebNoticeChecker.reset();
    delete CoreBasicUI::xUpdateChecker.data();
    if (closingHandled)
        WindowTVL::SetApplicationQuitting(false);
    if (theApp == this) {
        theApp = nullptr;
        AppHooks() = {};
    }
}

App* App::instance()
{
    return theApp;
}

QString App::Version()
{
    return ProductFacts::Version();
}

QString App::Description()
{
    return ProductFacts::Description();
}

QString App::Copyright()
{
    return ProductFacts::Copyright();
}

QString App::ExecutableFile()
{
    return ProductFacts::ExecutableFile();
}

MenuModel* App::MenuBar() const
{
    return MenuBarMain();
}

QUrl App::ManualURL()
{
    QUrl url(CoreWhiteLabel::ServerBaseURL());
    url.setScheme(QStringLiteral("https"));
    url.setPath(QStringLiteral("/products/zorvathii/manual.php"));
    return url;
}

// ---- start-up -------------------------------------------------------------

void App::Event_Opening()
{
    if (OpenTitleScreen())
        FinishOpening();
}

QWidget* App::OpenTitleScreen()
{
    StartupOptionsTVL options;
    options.CheckInventory = true;
    options.HasOnlineHelp = true;
    options.UpdateCheckingAllowed = true;
    options.WebNoticeCheckingAllowed = true;

    if (!Startup::LoadEssentials(options)) {
        AppInitFailed(QString());
        return nullptr;
    }
    if (!Startup::StandardInitialize()) {
        AppInitFailed(QString());
        return nullptr;
    }
    return NewGameWindow(false);
}

void App::FinishOpening()
{
    // The title's narration first, so that it starts as soon as it can.
    CoreEngine::LoadSpeech(QStringLiteral("DornIntro.m4a"));
    Startup::SideChecks();
    Startup::Finalize();
}

void App::AppInitFailed(const QString& message)
{
    if (!message.isEmpty()) {
        qWarning("%s", qPrintable(message));
        CoreBasicUI::MsgBoxTVL(message, false, true, false, nullptr);
    }
    GlobalMethods::ForceQuit();
}

wndMain* App::NewGameWindow(bool narrate)
{
    for (wndMain* old : CoreEngine::GameWindows()) {
        old->ClosingForRespawn = true;
        old->close();
    }

    auto* game = new wndMain();
    game->saveHealth = 100;
    game->SceneID = 2;
    game->saveIQPoints = 50;
    game->TextSpeed = 12000;
    game->RedrawGame(); // the toolbar with it
    game->movMusic()->SetVolume(CoreEngine::GetVolumeLevel());
    if (narrate)
        CoreEngine::LoadSpeech(QStringLiteral("DornIntro.m4a"));
    game->SetWindowCenterTVL();
    game->Show(QString(), false);
    return game;
}

void App::EventLoadedPrefs()
{
    // On the way out no document opens: they would only be closed again.
    if (WindowTVL::ApplicationQuitting())
        return;
    // Copied: opening a document must not see the list change under it.
    const QStringList held = Startup::HaltedDocuments;
    for (const QString& file : held) {
        if (!file.isEmpty())
            OpenDocument(file);
    }
    // Files that later starts handed over meanwhile.
    if (!handedOver.isEmpty())
        ScheduleHandedOverDocument();
}

// ---- documents ------------------------------------------------------------

void App::OpenDocument(const QString& file)
{
    Event_DocumentOpened(file);
}

void App::OpenCommandLineDocuments(const QStringList& arguments)
{
    for (const QString& file : CommandLineDocuments(arguments))
        OpenDocument(file);
}

QStringList App::CommandLineDocuments(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments) {
        // The program takes no options; what looks like one is not a document.
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        // File managers pass paths, some pass file: URLs.
        const QString path = argument.startsWith(QLatin1String("file:")) ? QUrl(argument).toLocalFile() : argument;
        if (!path.isEmpty())
            files << QFileInfo(path).absoluteFilePath();
    }
    return files;
}

void App::OpenHandedOverDocuments(const QStringList& files)
{
    qsizetype taken = 0;
    while (taken < files.size() && handedOver.size() < kMaxHandedOverDocuments)
        handedOver << files.at(taken++);
    if (taken < files.size())
        LogDroppedHandedOver(files.mid(taken));
    ScheduleHandedOverDocument();
}

void App::ServeLaterStarts(SingleInstance& instance)
{
    connect(&instance, &SingleInstance::FilesReceived, this, &App::OpenHandedOverDocuments);
    connect(&instance, &SingleInstance::RejectedInput, this,
            [](const QString& reason) { CoreBasicUI::DebugLogTVL(reason); });
    // The flag that Quit & Install sets before its last box, not IsQuitting():
    // a game handed over while that box is open would never be opened.
    instance.SetQuitting([] { return WindowTVL::ApplicationQuitting(); });
}

namespace {

// What the debug log shows of the files a burst dropped: enough to know them,
// never the whole of what a flood of starts sent.
constexpr qsizetype kLoggedDroppedPaths = 3;
constexpr qsizetype kLoggedPathCharacters = 160;

// A long path keeps its start and its end, which names the file.
QString ShortenedPath(const QString& path)
{
    if (path.size() <= kLoggedPathCharacters)
        return path;
    qsizetype head = kLoggedPathCharacters / 3;
    qsizetype tail = path.size() - (kLoggedPathCharacters - head - 1);
    // Never half of a character outside the basic plane.
    if (path.at(head - 1).isHighSurrogate())
        --head;
    if (path.at(tail).isLowSurrogate())
        ++tail;
    return path.left(head) + QChar(0x2026) + path.mid(tail);
}

} // namespace

void App::LogDroppedHandedOver(const QStringList& dropped)
{
    if (droppingHandedOver) {
        droppedSinceLogged += dropped.size();
        return;
    }
    droppingHandedOver = true;
    QStringList shown;
    for (const QString& file : dropped.mid(0, kLoggedDroppedPaths))
        shown << ShortenedPath(file);
    QString list = shown.join(QStringLiteral(", "));
    if (dropped.size() > shown.size())
        list += QStringLiteral(" and %1 more").arg(dropped.size() - shown.size());
    CoreBasicUI::DebugLogTVL(QStringLiteral("%1 handed-over files were dropped, %2 already wait to open: %3")
                                 .arg(dropped.size())
                                 .arg(kMaxHandedOverDocuments)
                                 .arg(list));
}

void App::EndHandedOverDrops()
{
    if (droppedSinceLogged > 0)
        CoreBasicUI::DebugLogTVL(
            QStringLiteral("%1 more handed-over files were dropped before the queue had room again.")
                .arg(droppedSinceLogged));
    droppingHandedOver = false;
    droppedSinceLogged = 0;
}

void App::ScheduleHandedOverDocument()
{
    if (handedOverScheduled)
        return;
    handedOverScheduled = true;
    QTimer::singleShot(0, this, &App::OpenNextHandedOverDocument);
}

void App::OpenNextHandedOverDocument()
{
    handedOverScheduled = false;
    // Start-up opens the queue when it has finished (EventLoadedPrefs). While
    // an earlier document's box is open, the box's own event loop runs this:
    // the next one waits until that document is done.
    if (!Startup::ApplicationStartupHandled || openingHandedOver)
        return;
    // Once the program quits, the files still waiting stay closed and the game
    // window is not brought forward.
    if (WindowTVL::ApplicationQuitting())
        return;
    if (!handedOver.isEmpty()) {
        // Another box is open (a document named at launch, a question): the
        // next document waits until it has gone, so that boxes never pile up.
        if (QApplication::activeModalWidget()) {
            handedOverScheduled = true;
            QTimer::singleShot(kWaitForBoxMs, this, &App::OpenNextHandedOverDocument);
            return;
        }
        const QString file = handedOver.takeFirst();
        EndHandedOverDrops();
        {
            openingHandedOver = true;
            const auto done = qScopeGuard([this] { openingHandedOver = false; });
            OpenDocument(file);
        }
        ScheduleHandedOverDocument();
        return;
    }
    const QList<wndMain*> games = CoreEngine::GameWindows();
    if (games.isEmpty())
        return;
    wndMain* game = games.last();
    if (game->isMinimized())
        game->showNormal();
    game->raise();
    game->activateWindow();
}

void App::Event_DocumentOpened(const QString& file)
{
    if (!Startup::ApplicationStartupHandled) {
        Startup::HaltedDocuments.append(file);
        return;
    }
    loadSavedGame(file);
}

// ---- quitting -------------------------------------------------------------

void App::Quit()
{
    if (quitting)
        return;
    quitting = true;
    if (Event_CancelClosing()) {
        quitting = false;
        return;
    }
    Event_Closing();
    QCoreApplication::exit(0);
}

bool App::Event_CancelClosing()
{
    return false;
}

void App::Event_Closing()
{
    if (closingHandled)
        return;
    closingHandled = true;
    WindowTVL::SetApplicationQuitting(true);
    PerformAlmostQuit();
}

void App::PerformAlmostQuit()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto* window = qobject_cast<WindowTVL*>(w)) {
            QPointer<WindowTVL> guard(window);
            window->close();
            if (guard && !guard->ClosedForSureTVL) {
                guard->setWindowModified(false);
                guard->close();
            }
        } else {
            w->close();
        }
    }
    if (!QuitWithoutSaving)
        CorePreferences::Save();
}

bool App::DeliverGuarded(const std::function<bool()>& deliver)
{
    QString typeName;
    QString what;
    try {
        return deliver();
    } catch (const std::exception& e) {
        typeName = BugReporter::GetExceptionName(typeid(e));
        what = QString::fromLocal8Bit(e.what());
    } catch (...) {
        typeName = BugReporter::CurrentExceptionTypeName();
        what = QStringLiteral("unknown exception");
    }
    // Handled outside the catch block, so that the crash window's event loop does
    // not run inside it.
    if (App* app = instance())
        app->Event_UnhandledException(typeName, what);
    else
        BugReporter::EndProcessAfterCrash();
    return false;
}

bool App::Event_UnhandledException(const QString& typeName, const QString& what)
{
    BugReporter::HandleCrash(typeName, what, QString(), QString());
    exitProcess(1);
    return true;
}

// ---- menus ----------------------------------------------------------------

void App::Event_MenuBarSelected()
{
    for (MenuModelItem* item : {FileOpen(), FileNewGame(), EditPreferences()}) {
        if (item)
            item->SetEnabled(true);
    }

    const QList<wndMain*> games = CoreEngine::GameWindows();
    const struct {
        MenuModelItem* item;
        const char* track;
    } tracks[] = {
        {MusicAbyss(), "Abyss"},   {MusicAction(), "Action"}, {MusicCityscape(), "Cityscape"},
        {MusicCredits(), "Credits"}, {MusicDunes(), "Dunes"},   {MusicRevov(), "Revov"},
        {MusicSpooky(), "Spooky"},
    };
    for (const auto& t : tracks) {
        if (!t.item)
            continue;
        t.item->SetEnabled(true);
        // With no game window open a track keeps the mark it had.
        t.item->SetKeepsCheckMark(true);
        if (!games.isEmpty())
            t.item->SetChecked(CoreEngine::CheckedMusic().compare(QLatin1String(t.track), Qt::CaseInsensitive) == 0);
    }
    if (MenuModelItem* stop = MusicStop())
        stop->SetEnabled(true);

    const QString volume = CorePreferences::GetPrefsStrValue(kMusicVolumeKey);
    const bool quiet = volume.compare(QLatin1String("quiet"), Qt::CaseInsensitive) == 0;
    const bool loud = !quiet && volume.compare(QLatin1String("loud"), Qt::CaseInsensitive) == 0;
    if (MenuModelItem* item = VolumeQuiet())
        item->SetChecked(quiet);
    if (MenuModelItem* item = VolumeLoud())
        item->SetChecked(loud);
    if (MenuModelItem* item = VolumeNormal())
        item->SetChecked(!quiet && !loud);

    CoreBasicUI::WindowMenuEnable();
    CoreWhiteLabel::EnableMenus_AppHelp();
}

void App::AssignMusicVolume(int volume)
{
    const int level = volume == -1 ? CoreEngine::GetVolumeLevel() : volume;
    for (wndMain* game : CoreEngine::GameWindows())
        game->movMusic()->SetVolume(level);
}

bool App::_EditPreferences_Action()
{
    CoreWhiteLabel::ShowPreferencesWindow();
    return true;
}

bool App::_WindowBringAlltoFront_Action()
{
    CoreBasicUI::ActivateApplication();
    return true;
}

bool App::_HelpCheckForUpdates_Action()
{
    CoreBasicUI::ShowCheckForUpdates(QString(), false);
    return true;
}

bool App::_HelpAbout_Action()
{
    CoreBasicUI::ShowAboutWindow();
    return true;
}

bool App::_HelpHelp_Action()
{
    CoreBasicUI::OpenWebPage(ManualURL());
    return true;
}

bool App::_MusicAbyss_Action() { return playTrack(QStringLiteral("Abyss")); }
bool App::_MusicAction_Action() { return playTrack(QStringLiteral("Action")); }
bool App::_MusicCityscape_Action() { return playTrack(QStringLiteral("Cityscape")); }
bool App::_MusicCredits_Action() { return playTrack(QStringLiteral("Credits")); }
bool App::_MusicDunes_Action() { return playTrack(QStringLiteral("Dunes")); }
bool App::_MusicRevov_Action() { return playTrack(QStringLiteral("Revov")); }
bool App::_MusicSpooky_Action() { return playTrack(QStringLiteral("Spooky")); }

bool App::_MusicStop_Action()
{
    CoreEngine::StopMusic();
    return true;
}

bool App::_FileOpen_Action()
{
    const QString file = chooseGameFile();
    if (!file.isEmpty())
        OpenDocument(file);
    return true;
}

bool App::_FileNewGame_Action()
{
    NewGameWindow();
    return true;
}

bool App::_HelpReleaseNotes_Action()
{
    CoreWhiteLabel::ShowReleaseNotes();
    return true;
}

bool App::_HelpReportaBug_Action()
{
    BugReporter::ShowInteractiveBugReporter();
    return true;
}

bool App::_VolumeLoud_Action() { return setVolume(*this, QStringLiteral("loud")); }
bool App::_VolumeNormal_Action() { return setVolume(*this, QStringLiteral("normal")); }
bool App::_VolumeQuiet_Action() { return setVolume(*this, QStringLiteral("quiet")); }

bool App::_HelpDebugLog_Action()
{
    CoreBasicUI::DebugLogShow();
    return true;
}

bool App::IsEventImplemented(const QString& eventName) const
{
    return EventTableTVL::Handles(
        eventName, {"MenuBarSelected", "DocumentOpened", "UnhandledException", "CancelClosing", "Closing", "Opening"});
}
