#include "ui/WindowTVL.h"

#include "base/DebugLog.h"
#include "platform/WindowManagerHints.h"
#include "ui/ExtensionRectControl.h"
#include "ui/MenuModel.h"
#include "ui/WindowHelpers.h"
#include "ui/WindowInUse.h"
#include "ui/WindowTurns.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHideEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QShowEvent>
#include <QWindow>
#include <QPainter>
#include <QWindowStateChangeEvent>


namespace {

bool g_appQuitting = false;
qint64 g_fullScreenWaitLimitMs = TimerWindowWaitNotFullScreen::kDefaultLimitMs;
std::function<bool()> g_isFrontmost;
std::function<void()> g_activate;
std::function<void(WindowTVL&)> g_modalLoop;

QList<QPointer<WindowTVL>>& Registry()
{
    static QList<QPointer<WindowTVL>> windows;
    return windows;
}

bool ApplicationIsFrontmost()
{
    if (g_isFrontmost)
        return g_isFrontmost();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void ActivateApplication()
{
    if (g_activate) {
        g_activate();
        return;
    }
    CoreBasicUI::ActivateApplication();
}

bool IsFloatingWidget(const QWidget* widget)
{
    if (auto* window = qobject_cast<const WindowTVL*>(widget))
        return window->IsFloatingTVL();
    return (widget->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
}

} // namespace

WindowTVL::WindowTVL(QWidget* parent)
    : QMainWindow(parent)
{
    InitializeWindow();
    setAttribute(Qt::WA_DeleteOnClose);
    // Boxes opened over this window need to know it was the one in use.
    CoreBasicUI::WatchWindowsInUseTVL();
    Registry().append(this);
    AttachWindowMenuHandlers();
    MenuModel::Main().InstallShortcutRouter(this);
}

WindowTVL::~WindowTVL()
{
    Registry().removeAll(QPointer<WindowTVL>());
    Registry().removeAll(this);
}

QList<WindowTVL*> WindowTVL::OpenWindowsTVL()
{
    QList<WindowTVL*> windows;
    for (const QPointer<WindowTVL>& window : std::as_const(Registry())) {
        if (window)
            windows.append(window);
    }
    return windows;
}

void WindowTVL::InitializeWindow()
{
    if (m_hasInitialized)
        return;
    m_hasInitialized = true;
    m_tmrWindowResizeWait = new TimerWindowResizeWait(this);
    m_tmrWindowResizeWait->xInterface = this;
    m_tmrWindowWaitNotFullScreen = new TimerWindowWaitNotFullScreen(this);
    m_tmrWindowWaitNotFullScreen->xInterface = this;
    m_tmrWindowWaitNotFullScreen->LimitMs = g_fullScreenWaitLimitMs;
    // The full-screen watcher is the window-state change handling (changeEvent).
}

void WindowTVL::SetAnimationStyle(qint64 style)
{
    switch (style) {
    case 1: m_animationBehavior = 4; break;
    case 2: m_animationBehavior = 5; break;
    case 3: m_animationBehavior = 3; break;
    default: break;
    }
}

void WindowTVL::SetUpFrameTVL(FrameType type, const QString& title, bool closeBox, bool minimizeBox,
                              bool maximizeBox)
{
    SetFrameTypeTVL(type);
    setWindowTitle(title);
    SetHasCloseBoxTVL(closeBox);
    SetHasMinimizeBoxTVL(minimizeBox);
    SetHasMaximizeBoxTVL(maximizeBox);
}

void WindowTVL::SetFrameTypeTVL(FrameType type)
{
    m_frameType = type;
    const bool wasVisible = isVisible();
    ApplyWindowTypeTVL();
    if (type == FrameType::MovableModal || type == FrameType::ModalDialog)
        setWindowModality(Qt::ApplicationModal);
    if (wasVisible)
        show();
}

bool WindowTVL::IsFloatingTVL() const
{
    return m_frameType == FrameType::Floating || m_frameType == FrameType::GlobalFloating;
}

void WindowTVL::EnsureOpened()
{
    if (m_opened)
        return;
    m_opened = true;
    // The controls are checked before the subclass's Opening sees them.
    const QList<QWidget*> controls = ExtensionRectControl::ControlListTVL(this);
    for (QWidget* control : controls) {
        AdjustControlHeightForWin32TVL(control);
        DebugCheckControlHeightsMacTVL(control);
    }
    RebuildWindowMenu();
    Opening();
}

void WindowTVL::RebuildWindowMenu()
{
    CoreBasicUI::WindowMenuCreate();
    emit MenuModel::Main().WindowListChanged();
}

void WindowTVL::ShowParentless(bool activate)
{
    // A window asked to show without taking the keyboard (one the program
    // opens while the player types elsewhere) is still raised to be seen.
    const bool takesKeyboard = !testAttribute(Qt::WA_ShowWithoutActivating);
    if (activate && takesKeyboard && !ApplicationIsFrontmost())
        ActivateApplication();
    EnsureOpened();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    if (takesKeyboard)
        activateWindow();
}

void WindowTVL::Show(const QString& caller, bool dontActivate)
{
    Q_UNUSED(caller);
    ShowParentless(!dontActivate);
}

void WindowTVL::Show(QWidget* parent)
{
    if (HideFloatersWhenShow)
        HideFloatingWindows();
    if (parent && parentWidget() != parent)
        setParent(parent, windowFlags() | Qt::Window);
    EnsureOpened();
    show();
    raise();
    activateWindow();
}

void WindowTVL::ShowModal()
{
    if (!ApplicationIsFrontmost())
        ActivateApplication();
    setWindowModality(Qt::ApplicationModal);
    ShowAndWaitUntilClosed();
}

void WindowTVL::ShowModal(QWidget* parent)
{
    HideFloatingWindows();
    if (parent && parentWidget() != parent)
        setParent(parent, windowFlags() | Qt::Window);
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    ShowAndWaitUntilClosed();
}

void WindowTVL::ShowAndWaitUntilClosed()
{
    EnsureOpened();
    QPointer<WindowTVL> self(this);
    show();
    raise();
    activateWindow();
    if (g_modalLoop) {
        g_modalLoop(*this);
        return;
    }
    // A window that is closed but kept (no delete on close) ends the wait too.
    QEventLoop loop;
    while (self && self->isVisible() && !self->ClosedForSureTVL)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void WindowTVL::HideFloatingWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* window = *it;
        if (!IsFloatingWidget(window))
            continue;
        m_hiddenWindows.append(window);
        window->hide();
    }
}

void WindowTVL::SetFullScreenTVL(bool fullScreen)
{
    if (fullScreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
    else
        setWindowState(windowState() & ~Qt::WindowFullScreen);
}

QMenuBar* WindowTVL::InstallMenuBarTVL()
{
    if (!m_menuBar) {
        m_menuBar = MenuModel::Main().CreateMenuBar(this);
        setMenuBar(m_menuBar.data());
    }
    return m_menuBar.data();
}

bool WindowTVL::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        RebuildWindowMenu();
        ActivateDeactivate();
        Activated();
        break;
    case QEvent::WindowDeactivate:
        // An open menu of this window takes the activation without another window
        // coming to the front; rebuilding then would disable the open Window menu.
        if (!QApplication::activePopupWidget())
            RebuildWindowMenu();
        ActivateDeactivate();
        Deactivated();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void WindowTVL::ActivateDeactivate()
{
    // Canvases, lists and buttons draw an active and an inactive look.
    const QList<QWidget*> controls = ExtensionRectControl::ControlListTVL(this);
    for (auto it = controls.crbegin(); it != controls.crend(); ++it)
        (*it)->update();
}

void WindowTVL::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const Qt::WindowStates before = change->oldState();
        const Qt::WindowStates now = windowState();
        if ((now & Qt::WindowFullScreen) && !(before & Qt::WindowFullScreen))
            Interface_FullScreenEntered();
        else if (!(now & Qt::WindowFullScreen) && (before & Qt::WindowFullScreen))
            Interface_FullScreenExited();
        if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized)) {
            IsMaximizedTVL = true;
            Maximize();
        } else if (!(now & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
                   && (before & (Qt::WindowMaximized | Qt::WindowMinimized))) {
            IsMaximizedTVL = false;
            Restored();
        }
    }
    QMainWindow::changeEvent(event);
}

void WindowTVL::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Linux reports no live resize apart from the resize itself.
    Resizing();
    Resized();
    InitializeWindow();
}

void WindowTVL::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    Moved();
}

void WindowTVL::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    QPainter painter(this);
    Paint(painter);
}

void WindowTVL::showEvent(QShowEvent* event)
{
    // Placed once, at the size it opens with, before the window manager
    // maps it; later showings keep where the user moved it.
    if (m_placeOverPending && !event->spontaneous()) {
        m_placeOverPending = false;
        if (m_placeOverFront && m_placeAtShow != PlaceAtShow::KeepOnScreen) {
            QWidget* front = FrontOwnerTVL();
            m_placeOver = front ? front->window() : nullptr;
        }
        QWidget* owner = m_placeOver && m_placeOver->isVisible() && m_placeOver != this ? m_placeOver.data() : nullptr;
        if (owner && windowHandle() && owner->windowHandle())
            windowHandle()->setTransientParent(owner->windowHandle());
        switch (m_placeAtShow) {
        case PlaceAtShow::CentreOverOwner: CentreOverTVL(this, owner); break;
        case PlaceAtShow::KeepOnScreen: KeepOnScreenTVL(this); break;
        case PlaceAtShow::Nothing: break;
        }
    }
    EnsureOpened();
    QMainWindow::showEvent(event);
    // Opening ran before the window was visible; now it can be listed.
    RebuildWindowMenu();
}

void WindowTVL::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        HandOverOwnedWindowsTVL();
    QMainWindow::hideEvent(event);
}

void WindowTVL::HandOverOwnedWindowsTVL()
{
    // A window that goes (Preferences closed under the About window opened
    // from it) would leave the windows that belong to it transient for a
    // window the window manager no longer shows, and so free again: they
    // belong to the window this one belonged to instead.
    QWindow* mine = windowHandle();
    if (!mine)
        return;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window != mine && window->transientParent() == mine)
            WindowManagerHints::SetTransientFor(window, mine->transientParent());
    }
}

void WindowTVL::closeEvent(QCloseEvent* event)
{
    // A window already closed and not shown again is closed: no second round.
    if (ClosedForSureTVL && !isVisible()) {
        event->accept();
        return;
    }
    if (Event_CancelClosing(g_appQuitting)) {
        event->ignore();
        return;
    }
    Event_Closing();
    event->accept();
}

bool WindowTVL::Event_CancelClosing(bool appQuitting)
{
    if (CancelClosing(appQuitting))
        return true;
    if (m_tmrWindowWaitNotFullScreen && m_tmrWindowWaitNotFullScreen->isActive())
        return true;
    if (!m_fullScreen || m_closingAfterFullScreenWait)
        return false;
    SetFullScreenTVL(false);
    m_tmrWindowWaitNotFullScreen->LimitMs = g_fullScreenWaitLimitMs;
    m_tmrWindowWaitNotFullScreen->StartWaiting();
    return true;
}

void WindowTVL::Event_Closing()
{
    // The floating windows hidden for this window come back; a plain show, so that
    // showing one does not hide the others again.
    for (auto it = m_hiddenWindows.crbegin(); it != m_hiddenWindows.crend(); ++it) {
        QWidget* window = it->data();
        if (window && window != this && !window->isVisible())
            window->show();
    }
    ClosedForSureTVL = true;
    InitializeWindow();
    m_tmrWindowResizeWait->stop();
    m_tmrWindowResizeWait->xInterface = nullptr;
    m_tmrWindowWaitNotFullScreen->stop();
    m_tmrWindowWaitNotFullScreen->xInterface = nullptr;
    // Hidden first, so that the rebuilt Window menu no longer lists this window.
    hide();
    RebuildWindowMenu();
    Closing();
}

void WindowTVL::Interface_CloseAsFullScreenExited()
{
    m_closingAfterFullScreenWait = true;
    close();
    m_closingAfterFullScreenWait = false;
}

bool WindowTVL::Interface_IsFullScreen()
{
    return m_fullScreen;
}

void WindowTVL::Interface_PositioningComplete()
{
    CoreBasicUI::DebugLogTVL(QStringLiteral("WindowTVL.PositioningComplete"));
    PositioningComplete();
}

void WindowTVL::Interface_GetWindowRect(qint64& top, qint64& left, qint64& width, qint64& height)
{
    GetWindowRect(top, left, width, height);
}

void WindowTVL::Interface_FullScreenExited()
{
    m_fullScreen = false;
}

void WindowTVL::Interface_FullScreenEntered()
{
    m_fullScreen = true;
}

void WindowTVL::SetApplicationQuitting(bool quitting)
{
    g_appQuitting = quitting;
    // What waits for its turn now never shows; its files go with it at once,
    // not with a process that may end without deleting it.
    if (quitting)
        WindowTurns::DiscardWaitingTVL();
}

bool WindowTVL::ApplicationQuitting()
{
    return g_appQuitting;
}

void WindowTVL::SetActivationForTests(std::function<bool()> isFrontmost, std::function<void()> activate)
{
    g_isFrontmost = std::move(isFrontmost);
    g_activate = std::move(activate);
}

void WindowTVL::SetModalLoopForTests(std::function<void(WindowTVL&)> loop)
{
    g_modalLoop = std::move(loop);
}

void WindowTVL::SetFullScreenWaitLimitForTests(qint64 ms)
{
    g_fullScreenWaitLimitMs = ms > 0 ? ms : TimerWindowWaitNotFullScreen::kDefaultLimitMs;
}

bool WindowTVL::IsWaitingForFullScreenExitTVL() const
{
    return m_tmrWindowWaitNotFullScreen && m_tmrWindowWaitNotFullScreen->isActive();
}

bool WindowTVL::IsWaitingForSizeTVL() const
{
    return m_tmrWindowResizeWait && m_tmrWindowResizeWait->isActive();
}
