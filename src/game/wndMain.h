#pragma once

#include "game/GameServices.h"
#include "game/GameState.h"

#if __has_include("ui/WindowTVL.h")
#include "ui/WindowTVL.h"
#else
#include <QMainWindow>
// Stand-in until the window layer's base window is in the tree.
class WindowTVL : public QMainWindow {
public:
    using QMainWindow::QMainWindow;
};
#endif
#if __has_include("ui/PictureTVL.h")
#include "ui/PictureTVL.h"
#else
#include <QImage>
struct PictureTVL {
    PictureTVL(const QImage& pic, const QImage& pic2x) : Pic(pic), Pic2x(pic2x) {}
    QImage Pic, Pic2x;
};
#endif

#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <memory>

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
    GameCanvas* cvsMainBackdrop() const { return mainBackdrop_; }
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
    // Every game window that exists, oldest first (shown or not).
    static QList<wndMain*> OpenWindows();
    // True once the window's closing has begun (the audio engine skips it).
    bool IsClosing() const { return closingHandled_; }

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
    void Event_Resized();
    void Event_Activated();
    void Event_Deactivated();
    void Event_Moved();

    // ---- scene rules: declared here, defined under src/game/scenes/ -----------
    // (this window's own code never calls them directly: clicks, keys, the turn
    // buttons and the fight timer reach them through SceneDispatch)
    void KillPlayer(const QString& text, const QString& file);
    void TurnLeft();
    void TurnRight();
    void HandleClickSeawater();
    void HandlePickupDesertGoo();
    void HandleClickMelchite();
    void tmrAlienFightback_Action();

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

    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CreateControls();
    GameCanvas* MakeCanvas(QWidget* parent, const QString& name, QRect windowRect);
    void PaintBuffer(QPainter& p, const std::shared_ptr<PictureTVL>& buffer) const;
    std::shared_ptr<PictureTVL> WrapBuffer(const QImage& img, int scale) const;
    void Event_Opening();
    void Event_Closing();

    std::unique_ptr<GameTimer> fightTimer_;
    std::unique_ptr<GameTimer> speechTimer_;
    QPointer<GameCanvas> mainBackdrop_, speech_, gameBackdrop_, game_, health_, toolbar_,
        turnLeft_, turnRight_, score_;
    std::array<QPointer<GameCanvas>, GameState::kShownItemSlots> items_{};
    std::unique_ptr<MoviePlayer> voicePlayer_, musicPlayer_, moviePlayer_;
    QImage backdrop_;        // window background picture (1x or 2x)
    double scaleOverride_ = 0;
    quint64 speechLine_ = 0;   // counts the lines shown in the bubble
    quint64 speechTimerLine_ = 0;  // the line the bubble timer was armed for
    bool closingHandled_ = false;
};
