#pragma once

#include "util/UniversalExtension.h"
#include "ui/WindowWaitTimers.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class QMenuBar;
class QPainter;
class WindowToolbarTVL;

// Base class of every window. It handles Qt's window events itself and passes
// each on to its subclass as a named hook (Opening, Activated,
// Deactivated, Moved, Resizing, Resized, Paint, Maximize, Restored, CancelClosing,
// Closing, MenuBarSelected, PositioningComplete); a subclass overrides hooks and
// leaves Qt's event handlers alone.
//
// - Opening runs once, after the subclass is fully built: at the first show, or
//   earlier when anyone calls EnsureOpened() (a subclass may call it at the end of
//   its own constructor). Before it the controls get their height check and the
//   Window menu is rebuilt.
// - A window closes (and is deleted later, Qt::WA_DeleteOnClose) unless
//   CancelClosing answers True. A window in full screen first leaves full screen
//   and closes once it has (at the latest after the full-screen wait limit).
// - Full screen follows the window state (Qt::WindowFullScreen).
// - Every window attaches the nine window menu handlers by item name and carries
//   the menu model's shortcut router; InstallMenuBarTVL() gives it a menu bar.
class WindowTVL : public QMainWindow,
                  public TimerWindowWaitNotFullScreenInterface,
                  public TimerWindowResizeWaitInterface,
                  public WindowTVL_NSWindowDelegate_Interface
{
    Q_OBJECT
public:
    // The framework's window kinds; the floating kinds are hidden while another
    // window is shown over a parent.
    enum class FrameType {
        Document = 0,
        MovableModal = 1,
        ModalDialog = 2,
        Floating = 3,
        PlainBox = 4,
        ShadowedBox = 5,
        Rounded = 6,
        GlobalFloating = 7,
        Sheet = 8,
        ModelessDialog = 11,
    };

    explicit WindowTVL(QWidget* parent = nullptr);
    ~WindowTVL() override;

    // --- Properties -------------------------------------------------------
    bool IncludeInWindowMenu = true;
    bool HideFloatersWhenShow = true;
    // True after the window was maximised, False after it was restored.
    bool IsMaximizedTVL = false;
    // True once a close request was not cancelled and the closing work ran.
    bool ClosedForSureTVL = false;

    // 1 utility window, 2 alert panel, 3 document window; other values change
    // nothing. Reads back the native code (4, 5 or 3; 0 when never set). Linux
    // window managers choose their own animations, so this is kept as a record.
    qint64 AnimationStyle() const { return m_animationBehavior; }
    void SetAnimationStyle(qint64 style);

    FrameType FrameTypeTVL() const { return m_frameType; }
    void SetFrameTypeTVL(FrameType type);
    // The frame of a window built in code: its kind, title and title-bar boxes.
    void SetUpFrameTVL(FrameType type, const QString& title, bool closeBox, bool minimizeBox, bool maximizeBox);
    bool IsFloatingTVL() const;

    // --- Life cycle and showing -------------------------------------------
    void EnsureOpened();
    bool HasOpened() const { return m_opened; }

    // Shows the window without a parent, first bringing the application to the
    // front when it is not already and dontActivate is False. The caller text is
    // not used. With Qt::WA_ShowWithoutActivating set it is raised but leaves
    // the keyboard where it is.
    void Show(const QString& caller = {}, bool dontActivate = false);
    // Shows the window over a parent (none allowed), first hiding the floating
    // windows while HideFloatersWhenShow is True. Never activates the application.
    void Show(QWidget* parent);
    // Application-modal show without a parent (after the same activation as Show);
    // returns when the window has closed.
    void ShowModal();
    // Modal show over a parent; always hides the floating windows first.
    void ShowModal(QWidget* parent);
    // Whether the window is in full screen.
    bool FullScreenMacOS() const { return m_fullScreen; }
    // Enters or leaves full screen.
    void SetFullScreenTVL(bool fullScreen);

    // A menu bar built from the application's menu model (created once).
    QMenuBar* InstallMenuBarTVL();

    // The open windows of this class, in the order they were made.
    static QList<WindowTVL*> OpenWindowsTVL();

    // --- Menu commands (True: handled) -------------------------------------
    virtual bool _WindowMinimize_Action();
    virtual bool _WindowZoom_Action();
    virtual bool _FileClose_Action();
    virtual bool _ViewHideShowToolbar_Action();
    virtual bool _ViewCustomizeToolbar_Action();
    virtual bool _ToolbarViewIcons_Action();
    virtual bool _ToolbarViewText_Action();
    virtual bool _ToolbarViewIconsText_Action();
    virtual bool _ToolbarViewSmall_Action();
    // The menu update while this window is in front (run by the menu model before a
    // menu opens or a shortcut fires); raises MenuBarSelected last.
    virtual void Event_MenuBarSelected();
    // The first control that is a window toolbar, or nullptr.
    virtual WindowToolbarTVL* GetToolbarTVL() const;

    // --- Frame, placement and style ----------------------------------------
    virtual void PositionWindowStrTVL(const QString& top, const QString& left, const QString& width,
                                      const QString& height);
    virtual QString GetWindowFileTVL() const;
    virtual void SetWindowFileTVL(const QString& file);
    virtual void SetWindowCenterTVL();
    virtual void MinimizeTVL();
    virtual void MaximizeTVL();
    virtual bool IsMinimizedTVL() const;
    virtual int GetWindowFrameHeight() const;
    virtual void GetWindowRect(qint64& top, qint64& left, qint64& width, qint64& height) const;
    // The height of the window's own menu bar (0 without one).
    virtual int GetWindowMenuBarHeightTVL() const;
    virtual void Win32BringSelfForemostTVL() {}
    virtual bool ResizeableTVL() const;
    virtual void SetResizeableTVL(bool resizeable);
    // The largest width and height a window may be given.
    static constexpr int kMaximumSizeTVL = 32000;
    // A resizeable window's sizes: at least `minimum`, at most kMaximumSizeTVL
    // each way, now `size`.
    void SetSizesTVL(const QSize& minimum, const QSize& size);
    virtual bool HasCloseBoxTVL() const;
    virtual void SetHasCloseBoxTVL(bool has);
    virtual bool HasMinimizeBoxTVL() const;
    virtual void SetHasMinimizeBoxTVL(bool has);
    virtual bool HasMaximizeBoxTVL() const;
    virtual void SetHasMaximizeBoxTVL(bool has);
    // Index (0 = primary) of the screen holding the window, or -1.
    virtual int ScreenIndexTVL() const;
    // The content area: top and left in desktop coordinates, width and height.
    qint64 Top() const;
    qint64 Left() const;
    qint64 Width() const;
    qint64 Height() const;
    void SetTop(qint64 value) override;
    void SetLeft(qint64 value) override;
    void SetWidth(qint64 value) override;
    void SetHeight(qint64 value) override;
    void FixTopLeftTVL(WindowDimensionsTVL& dims) const;
    void FixWidthHeightTVL(WindowDimensionsTVL& dims) const;
    // Centres the window on the usable area of the screen holding `reference`
    // (the primary screen when there is none), keeping its top-left corner on
    // that area. A window not placed in code lands wherever the window manager
    // puts new windows.
    void CentreOnScreenTVL(const QWidget* reference = nullptr);
    // Opens the window over the window it belongs to: `owner`, or the window
    // in front now when there is none. When it is shown it becomes transient
    // for that window (see BelongToOwnerTVL) and is centred on it, or on the
    // screen when there is no owner. With `now` it is also centred at once at
    // its present size (a box that grows downwards as its texts are set). A
    // window that would not fit is kept on the screen with its title bar.
    void PlaceOverOwnerTVL(QWidget* owner = nullptr, bool now = false);
    // Makes the window belong to `owner`, or to the window in front when it
    // shows, without moving it: transient for that window, so that the window
    // manager keeps it above that window and with it. Qt's X11 back end marks
    // only dialog types as transient, so a window of the document kind opens
    // as a dialog to Qt; its frame kind, title-bar buttons, menu bar, sizes
    // and Window menu item stay.
    void BelongToOwnerTVL(QWidget* owner = nullptr);
    QWidget* PlacementOwnerTVL() const { return m_placeOver; }
    // Moves `window` so that its frame is centred on `owner`'s (the usable
    // area of the primary screen when there is none), kept on that screen.
    static void CentreOverTVL(QWidget* window, const QWidget* owner);
    // Moves `window` as little as needed for its frame to be on its screen.
    static void KeepOnScreenTVL(QWidget* window);
    // The window the player is using (see WindowInUse.h); never this one.
    QWidget* FrontOwnerTVL() const;

    // --- Control walks -------------------------------------------------------
    static void AdjustControlHeightForWin32TVL(QWidget* control);
    // Logs a control whose height does not suit its kind (see ControlWalks.cpp).
    static void DebugCheckControlHeightsMacTVL(QWidget* control);
    virtual void ResetUndo();

    // --- Interfaces of the wait timers and the full-screen watcher ----------
    void Interface_CloseAsFullScreenExited() override;
    bool Interface_IsFullScreen() override;
    void Interface_PositioningComplete() override;
    void Interface_GetWindowRect(qint64& top, qint64& left, qint64& width, qint64& height) override;
    void Interface_FullScreenExited() override;
    void Interface_FullScreenEntered() override;

    // Set once the program has begun to quit (File > Quit, Quit & Install) and
    // cleared only when the application object goes; CancelClosing receives it,
    // and from then on nothing that waits to open opens any more: windows waiting
    // their turn (the program's own are deleted at once, WindowTurns), documents,
    // the rating prompt, files that later starts hand over.
    static void SetApplicationQuitting(bool quitting);
    static bool ApplicationQuitting();

    // --- Test seams ---------------------------------------------------------
    // Replaces the question "is the application in front?" and the activation.
    static void SetActivationForTests(std::function<bool()> isFrontmost, std::function<void()> activate);
    // Replaces the nested event loop of ShowModal (the window is shown first).
    static void SetModalLoopForTests(std::function<void(WindowTVL&)> loop);
    // Shortens the full-screen close wait.
    static void SetFullScreenWaitLimitForTests(qint64 ms);
    bool IsWaitingForFullScreenExitTVL() const;
    bool IsWaitingForSizeTVL() const;

protected:
    // --- Hooks for subclasses -------------------------------------------------
    virtual void Activated() {}
    virtual void Deactivated() {}
    virtual void Moved() {}
    virtual void Restored() {}
    virtual void MenuBarSelected() {}
    virtual void Maximize() {}
    virtual void Closing() {}
    virtual void Resized() {}
    virtual void Resizing() {}
    virtual void PositioningComplete() {}
    virtual void Paint(QPainter& g) { Q_UNUSED(g); }
    // True keeps the window open.
    virtual bool CancelClosing(bool appQuitting)
    {
        Q_UNUSED(appQuitting);
        return false;
    }
    virtual void Opening() {}

    // --- Qt events ----------------------------------------------------------------
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Shows the window and runs a nested event loop until it has closed.
    void ShowAndWaitUntilClosed();
    void InitializeWindow();
    void ActivateDeactivate();
    bool Event_CancelClosing(bool appQuitting);
    void Event_Closing();
    void HideFloatingWindows();
    void ShowParentless(bool activate);
    void AttachWindowMenuHandlers();
    static void RebuildWindowMenu();
    void SetOwnerTVL(QWidget* owner);
    void ApplyWindowTypeTVL();
    void HandOverOwnedWindowsTVL();

    bool m_hasInitialized = false;
    bool m_opened = false;
    bool m_fullScreen = false;
    bool m_closingAfterFullScreenWait = false;
    bool m_resizeable = true;
    qint64 m_animationBehavior = 0;
    FrameType m_frameType = FrameType::Document;
    QString m_associatedFile;
    QList<QPointer<QWidget>> m_hiddenWindows;
    TimerWindowResizeWait* m_tmrWindowResizeWait = nullptr;
    TimerWindowWaitNotFullScreen* m_tmrWindowWaitNotFullScreen = nullptr;
    // Owned by the window; guarded, since a later setMenuBar() deletes it.
    QPointer<QMenuBar> m_menuBar;
    QPointer<QWidget> m_placeOver;
    bool m_placeOverPending = false;
    bool m_belongsToOwner = false;
    // What the first showing does to the window's position.
    enum class PlaceAtShow { Nothing, CentreOverOwner, KeepOnScreen };
    PlaceAtShow m_placeAtShow = PlaceAtShow::Nothing;
    bool m_placeOverFront = false;
};
