#pragma once

#include "base/ProductFacts.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class MenuModel;
class QWidget;
class SingleInstance;
class wndMain;

// The program's application object: one instance, made at launch after the
// QApplication and reached through App::instance(). It runs the start-up,
// handles the application-level menu commands, opens documents, quits in order
// and is the last resort for uncaught exceptions. It owns no game window: game
// windows are found among the application's top-level windows.
class App : public QObject {
    Q_OBJECT
public:
    // Makes the application object and gives it the menu bar. Only one may exist.
    explicit App(QObject* parent = nullptr);
    ~App() override;

    // The single application object; nullptr before it is made or after it is gone.
    static App* instance();

    // Version data, fixed for this release.
    static constexpr int MajorVersion = ProductFacts::MajorVersion;
    static constexpr int MinorVersion = ProductFacts::MinorVersion;
    static constexpr int BugVersion = ProductFacts::BugVersion;
    static constexpr int NonReleaseVersion = ProductFacts::NonReleaseVersion;
    static constexpr int StageCode = ProductFacts::StageCode;
    static QString Version();     // "3.3"
    static QString Description(); // "Zorvath II"
    static QString Copyright();
    // The running executable (absolute path; empty when unknown).
    static QString ExecutableFile();

    // The application's menu bar (the one MenuBarMain).
    MenuModel* MenuBar() const;

    // When true, an orderly quit does not save the preferences.
    bool QuitWithoutSaving = false;

    // Events of the application. Event_Opening runs the whole start-up; the
    // program itself runs it in two parts, OpenTitleScreen and, after the
    // title's first frame, FinishOpening (the title's narration, the side
    // checks and Startup::Finalize).
    void Event_Opening();
    // The start-up up to the title's game window (null when start-up failed).
    QWidget* OpenTitleScreen();
    void FinishOpening();
    void Event_MenuBarSelected();
    // The saved-game reader: while start-up runs it only queues the file.
    void Event_DocumentOpened(const QString& file);
    // Hands the exception (its demangled type name and its message) to the crash
    // reporter, then ends the process with code 1.
    bool Event_UnhandledException(const QString& typeName, const QString& what);
    // Runs one event delivery. Qt cannot carry an exception through its event
    // loop: one that escapes goes, with its demangled type name, to the
    // application's Event_UnhandledException (which ends the process) and the
    // delivery counts as not handled.
    static bool DeliverGuarded(const std::function<bool()>& deliver);
    bool Event_CancelClosing();
    void Event_Closing();
    // Whether App handles the application event of that name (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;

    // Raises Event_DocumentOpened for the file.
    void OpenDocument(const QString& file);
    // Opens documents named on the command line (paths or file: URLs), queued
    // until start-up has finished.
    void OpenCommandLineDocuments(const QStringList& arguments);
    // The documents that command-line arguments name, as absolute paths.
    static QStringList CommandLineDocuments(const QStringList& arguments);
    // Files that a later start of the program handed over. They wait in a queue
    // and open one at a time from the event loop once start-up has finished,
    // never inside the socket's signal and never while a box that an earlier
    // one showed is still open, so that boxes cannot pile up inside each
    // other. When the queue has run empty the game window comes to the front.
    // The queue holds at most kMaxHandedOverDocuments; what does not fit is
    // dropped. A burst of drops, until the queue has room again, gives one
    // short line when it begins and one with the count of the rest at its end.
    void OpenHandedOverDocuments(const QStringList& files);
    static constexpr int kMaxHandedOverDocuments = 64;
    int HandedOverDocumentsWaiting() const { return int(handedOver.size()); }
    // Makes this the running copy that later starts hand their files to: what
    // they hand over goes to OpenHandedOverDocuments, what the hand-over
    // refuses to the debug log. Once the program has begun to quit (Quit, or
    // Quit & Install with its last box still open) it takes no more files:
    // the start opens them itself.
    void ServeLaterStarts(SingleInstance& instance);

    // The orderly quit (File > Quit, closing the game window): runs at most once;
    // a second request while one runs is ignored.
    void Quit();
    bool IsQuitting() const { return quitting; }

    // Ends a failed start-up: shows the message, if any, then force-quits.
    void AppInitFailed(const QString& message);

    // A fresh game at the title screen; with `narrate` its narration starts
    // at once (at start-up it waits for the first frame).
    wndMain* NewGameWindow(bool narrate = true);
    void EventLoadedPrefs();
    void PerformAlmostQuit();
    // Sets the music volume of every game window; -1 means the preference's level.
    void AssignMusicVolume(int volume);

    // Menu command handlers, attached by item name; true when handled.
    bool _EditPreferences_Action();
    bool _WindowBringAlltoFront_Action();
    bool _HelpCheckForUpdates_Action();
    bool _HelpAbout_Action();
    bool _HelpHelp_Action();
    bool _MusicAbyss_Action();
    bool _MusicAction_Action();
    bool _MusicCityscape_Action();
    bool _MusicCredits_Action();
    bool _MusicStop_Action();
    bool _MusicDunes_Action();
    bool _MusicSpooky_Action();
    bool _MusicRevov_Action();
    bool _FileOpen_Action();
    bool _FileNewGame_Action();
    bool _HelpReleaseNotes_Action();
    bool _HelpReportaBug_Action();
    bool _VolumeLoud_Action();
    bool _VolumeNormal_Action();
    bool _VolumeQuiet_Action();
    bool _HelpDebugLog_Action();

    // The online manual's address on the maker's server (https).
    static QUrl ManualURL();

    // Seams, replaced by tests: the process exit after a crash, opening a URL in
    // place of the browser (empty: CoreBasicUI::OpenWebPage starts the browser
    // itself), choosing a saved game to open (an empty path is a cancel) and
    // loading a saved game once start-up has finished.
    std::function<void(int code)> exitProcess;
    std::function<void(const QUrl&)> openURL;
    std::function<QString()> chooseGameFile;
    std::function<void(const QString&)> loadSavedGame;

private:
    void ScheduleHandedOverDocument();
    void OpenNextHandedOverDocument();
    void LogDroppedHandedOver(const QStringList& dropped);
    void EndHandedOverDrops();

    bool quitting = false;
    bool closingHandled = false;
    QStringList handedOver;
    bool handedOverScheduled = false;
    bool openingHandedOver = false;
    bool droppingHandedOver = false;
    qsizetype droppedSinceLogged = 0;
    // How often a waiting handed-over document looks whether a box has closed.
    static constexpr int kWaitForBoxMs = 200;
};
