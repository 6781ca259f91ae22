#pragma once

#include "game/GameServices.h"
#include "game/scenes/GameState.h"

#include "ui/CanvasTVL.h"
#include "ui/PictureTVL.h"
#include "ui/WindowTVL.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <memory>

class MenuModelItem;
class QMenuBar;
class QPainter;

// A plain canvas of the game window: paints through a callback and hands mouse
// presses to one. Used for the scene view, the frame, health bar, toolbar and
// the click areas laid over the toolbar.
class GameCanvas : public QWidget {
    Q_OBJECT
public:
    GameCanvas(QWidget* parent, const QString& name);

    std::function<void(QPainter&)> Paint;
    // Returns True when the click was handled.
    std::function<bool(int x, int y)> MouseDown;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

// The game window and, at the same time, the holder of the whole game state
// (GameState: SceneID, saveHealth, saveIQPoints, TextSpeed, saveItem, the
// progress flags and click counters). Everything runs on the main thread.
//
// Drivable offscreen: construct it (with fakes installed through
// ScopedGameServices), call its handlers, read its state.
class wndMain : public WindowTVL, public GameState {
    Q_OBJECT
public:
    wndMain();
    ~wndMain() override;

    // ---- state that is not saved -------------------------------------------
    QString thisFile;                 // the saved game last saved or opened here
    bool WasFullScreen = false;       // left full screen on deactivation
    bool ClosingForRespawn = false;   // closed for a new game: do not quit
    bool IsPlayingMovie = false;      // the intro movie is on screen
    bool assigningMovie = false;      // the intro movie is being set up

    // Picture buffers the canvases paint; empty until first built.
    std::shared_ptr<PictureTVL> CurrentPicture;
    std::shared_ptr<PictureTVL> CurrentToolbar;
    std::shared_ptr<PictureTVL> CurrentHealth;
    std::shared_ptr<PictureTVL> CurrentSpeech;

    // ---- controls ------------------------------------------------------------
    GameTimer* tmrAlienFightback() const { return fightTimer_.get(); }
    GameTimer* tmrSpeech() const { return speechTimer_.get(); }
    CanvasTVL* cvsMainBackdrop() const { return mainBackdrop_; }
    GameCanvas* cvsSpeech() const { return speech_; }
    GameCanvas* cvsGameBackdrop() const { return gameBackdrop_; }
    GameCanvas* cvsGame() const { return game_; }
    GameCanvas* cvsHealth() const { return health_; }
    GameCanvas* cvsToolbar() const { return toolbar_; }
    GameCanvas* cvsTurnLeft() const { return turnLeft_; }
    GameCanvas* cvsTurnRight() const { return turnRight_; }
    GameCanvas* cvsItem(int index) const;  // inventory slot 0 to 5; null otherwise
    GameCanvas* cvsScore() const { return score_; }
    MoviePlayer* movVoiceActing() const { return voicePlayer_.get(); }
    MoviePlayer* movMusic() const { return musicPlayer_.get(); }
    MoviePlayer* movMovie() const { return moviePlayer_.get(); }

    // A control's rectangle in window coordinates (points), as laid out.
    QRect WindowRect(const QWidget* control) const;

    // ---- drawing ---------------------------------------------------------------
    // Loads picture `id` (a number or a text such as "2-Mask") from the scenes
    // folder at scale 1 or 2. Never null: a missing picture is reported and
    // gives a blank (transparent) picture of the scene view's size.
    QImage GetPicture(const QVariant& id, int scale);
    // Starts reading, on worker threads, the pictures the title screen shows at
    // the display's scale factor (background, cursor, title scene, toolbar), so
    // that they are ready when the first game window asks for them.
    static void ReadTitlePicturesAhead(double scaleFactor);
    void RedrawGame();
    void RedrawToolbar();
    void RedrawHealth();

    // ---- speech ----------------------------------------------------------------
    // Shows the line in the speech bubble and voices it. speaker: 0 the hero,
    // 1 the governor, 2 the game's announcements (others like 0); file: the
    // voice file in "VoiceActing", may be empty.
    void SpeakCharacter(const QString& text, qint64 speaker, const QString& file);
    void tmrSpeech_Action();

    // ---- movie, full screen -----------------------------------------------------
    // Starts the intro movie (the title screen's red area): the steps the
    // scene rules run, in one place. Returns False when the movie could not be
    // loaded (beep and a debug-log line; nothing else changes).
    bool StartIntroMovie();
    void StopMovie(bool alreadyStopped);
    void ToggleFullScreen();
    bool IsFullScreenTVL() const;
    // True once the window is closing or is being replaced by a new game
    // (the audio engine skips it).
    bool IsClosing() const { return ClosedForSureTVL || ClosingForRespawn; }

    // ---- saved games ------------------------------------------------------------
    // Save (askForFile False) and Save As (True).
    void SaveDocument(bool askForFile);
    // Puts a loaded game state in place: stops the fight and bubble timers,
    // clears the bubble; the compass keeps its direction until the next redraw.
    void LoadGameState(const GameState& state);

    // ---- handlers ----------------------------------------------------------------
    // Scene view and inventory clicks, keys: handed to the scene rules.
    bool cvsGame_MouseDown(int x, int y);
    bool cvsItem_MouseDown(int index, int x, int y);
    bool Event_KeyDown(const QString& key);
    bool cvsTurnLeft_MouseDown(int x, int y);
    bool cvsTurnRight_MouseDown(int x, int y);
    // Clicks on the backdrop, the game frame, the window background: stop a
    // playing intro movie (True) or do nothing (False).
    bool cvsMainBackdrop_MouseDown(int x, int y);
    bool cvsGameBackdrop_MouseDown(int x, int y);
    bool Event_MouseDown(int x, int y);
    void movVoiceActing_PlaybackStarted();
    void movVoiceActing_PlaybackStopped();
    void movMovie_PlaybackStopped();
    // A media file that was found but cannot be played takes the road of a
    // missing one: the voice line is spoken by text-to-speech, the music
    // stops, the intro movie ends as if it had not been found.
    void movVoiceActing_MediaFailed(const QString& reason);
    void movMusic_MediaFailed(const QString& reason);
    void movMovie_MediaFailed(const QString& reason);
    void Event_Resized();
    // A mouse move anywhere in the window, at this height on the screen (global
    // coordinates): in full screen, shows the menu bar only at the top.
    void Event_MouseMove(int globalY);
    void Event_Activated();
    void Event_Deactivated();
    void Event_Moved();

    // ---- scene rules: declared here, defined under src/game/scenes/ -----------
    // (clicks, keys and the fight timer reach them through SceneDispatch; the
    // turn buttons call TurnLeft and TurnRight)
    void KillPlayer(const QString& text, const QString& file);
    void TurnLeft();
    void TurnRight();
    // The hotspots several scenes share; a subclass may replace them.
    virtual void HandleClickSeawater();
    virtual void HandlePickupDesertGoo();
    virtual void HandleClickMelchite();
    void tmrAlienFightback_Action();

    // Menu items of the window's menu bar, by name (null when the menu bar
    // has no such item). The three dividers of the Help menu carry index 1.
#define ZV_WNDMAIN_MENU_ITEMS(X)                                                                     \
    X(HelpMenu) X(HelpDividerSection4) X(HelpCheckForUpdates) X(HelpTavrel) X(HelpTavrelDivider)     \
    X(HelpAbout) X(HelpReleaseNotes) X(HelpDebugLog) X(HelpReportaBug) X(HelpHelp) X(WindowMenu)     \
    X(WindowDivider4) X(WindowBringAlltoFront) X(WindowDivider1) X(WindowZoom) X(WindowMinimize)     \
    X(MusicMenu) X(MusicStop) X(MusicDivider1) X(MusicVolue) X(VolumeLoud) X(VolumeNormal)           \
    X(VolumeQuiet) X(UntitledSeparator0) X(MusicSpooky) X(MusicRevov) X(MusicDunes) X(MusicCredits)  \
    X(MusicCityscape) X(MusicAction) X(MusicAbyss) X(ViewMenu) X(ViewCustomizeToolbar)                \
    X(ViewToolbarView) X(ToolbarViewSmall) X(UntitledSeparator30) X(ToolbarViewText)                  \
    X(ToolbarViewIconsText) X(ToolbarViewIcons) X(ViewHideShowToolbar) X(UntitledSeparator2)          \
    X(ViewFullScreen) X(EditMenu) X(EditPreferences) X(EditDivider2) X(EditSpeech)                    \
    X(SpeechStopSpeaking) X(SpeechStartSpeaking) X(EditFindSubMenu) X(FindPrevious) X(FindNext)       \
    X(EditFind) X(UntitledSeparator) X(EditSelectAll) X(EditClear) X(EditPaste) X(EditCopy) X(EditCut) \
    X(EditDivider1) X(EditUndo) X(FileMenu) X(FileQuit) X(FileDivider3) X(FileSaveGameAs) X(FileSave) \
    X(FileClose) X(FileDivider1) X(FileOpen) X(FileNewGame)
#define ZV_WNDMAIN_MENU_ACCESSOR(name) MenuModelItem* name() const { return MenuItem(QStringLiteral(#name)); }
    ZV_WNDMAIN_MENU_ITEMS(ZV_WNDMAIN_MENU_ACCESSOR)
#undef ZV_WNDMAIN_MENU_ACCESSOR
    MenuModelItem* HelpDividerSection1(int index = 1) const { return MenuItem(QStringLiteral("HelpDividerSection1"), index); }
    MenuModelItem* HelpDividerSection2(int index = 1) const { return MenuItem(QStringLiteral("HelpDividerSection2"), index); }
    MenuModelItem* HelpDividerSection3(int index = 1) const { return MenuItem(QStringLiteral("HelpDividerSection3"), index); }
    MenuModelItem* MenuItem(const QString& name, int index = -1) const;

    // Menu commands of the game window.
    bool _FileSave_Action();
    bool _FileSaveGameAs_Action();
    bool _ViewFullScreen_Action();

    // The scale the buffers are drawn at: 1 when the window's scale factor is
    // exactly 1.0, else 2.
    int BufferScale() const;
    double ScaleFactor() const;
    // Test seam: a fixed scale factor instead of the screen's (0 = the screen's).
    void SetScaleFactorForTests(double factor) { scaleOverride_ = factor; }
    // Test seam: what closing the game window does instead of quitting the
    // application (empty = quit).
    static void SetQuitHandlerForTests(std::function<void()> handler);

protected:
    // The speech engine made at opening (its presence lets SpeakCharacter pick
    // a voice per speaker) and the synthesizer of the last line spoken with one.
    std::shared_ptr<SpeechEngine> c;
    std::unique_ptr<SpeechVoice> s;

    // Window events (hooks of the base window).
    void Opening() override;
    void Closing() override;
    void Activated() override { Event_Activated(); }
    void Deactivated() override { Event_Deactivated(); }
    void Moved() override { Event_Moved(); }
    void Resized() override { Event_Resized(); }
    void MenuBarSelected() override;

    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Full screen entered or left by any means, the desktop's own included.
    void Interface_FullScreenEntered() override;
    void Interface_FullScreenExited() override;

private:
    void CreateControls();
    GameCanvas* MakeCanvas(QWidget* parent, const QString& name, QRect windowRect);
    void PaintBuffer(QPainter& p, const std::shared_ptr<PictureTVL>& buffer) const;
    std::shared_ptr<PictureTVL> WrapBuffer(const QImage& img, int scale) const;
    void AddMenuHandlers();

    std::unique_ptr<GameTimer> fightTimer_;
    std::unique_ptr<GameTimer> speechTimer_;
    QPointer<CanvasTVL> mainBackdrop_;
    QPointer<GameCanvas> speech_, gameBackdrop_, game_, health_, toolbar_,
        turnLeft_, turnRight_, score_;
    std::array<QPointer<GameCanvas>, GameState::kShownItemSlots> items_{};
    std::unique_ptr<MoviePlayer> voicePlayer_, musicPlayer_, moviePlayer_;
    double scaleOverride_ = 0;
    quint64 speechLine_ = 0;   // counts the lines shown in the bubble
    quint64 speechTimerLine_ = 0;  // the line the bubble timer was armed for
    // The bubble line whose recording the voice player holds, for the spoken
    // fallback when the recording cannot be played.
    quint64 voiceLine_ = 0;
    QString voiceFile_, voiceText_;
    qint64 voiceSpeaker_ = 0;
    void SpeakSynthesized(const QString& text, qint64 speaker);
    QPointer<QMenuBar> menuBar_;
    bool stoppingMovie_ = false;
};
