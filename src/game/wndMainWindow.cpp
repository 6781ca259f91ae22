// The game window as a window: centring the game area, full screen, closing,
// and the intro movie.
#include "game/wndMain.h"

#include "game/CoreEngine.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "files/FolderItemExtension.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>

namespace {

std::function<void()>& QuitHandler()
{
    static std::function<void()> handler;
    return handler;
}

QString DecimalText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

void wndMain::SetQuitHandlerForTests(std::function<void()> handler)
{
    QuitHandler() = std::move(handler);
}

// ---------------------------------------------------------------------------
// Window events

void wndMain::Event_Resized()
{
    if (!mainBackdrop_ || !centralWidget())
        return;
    // The 800 x 600 game area stays centred; in full screen black shows around it.
    // In full screen it is centred on the whole window (the screen), so it stays
    // put when the menu bar shows or hides over the black edge above it.
    QRect area(QPoint(0, 0), centralWidget()->size());
    if (IsFullScreenTVL())
        area = QRect(-centralWidget()->mapTo(this, QPoint(0, 0)), size());
    const int left = area.left() + int((area.width() - mainBackdrop_->width()) / 2.0);
    const int top = area.top() + int((area.height() - mainBackdrop_->height()) / 2.0);
    mainBackdrop_->move(left, top);
    if (IsPlayingMovie) {
        const QRect frame = WindowRect(gameBackdrop_);
        QRect r = moviePlayer_->Geometry();
        r.moveTopLeft(frame.topLeft() + QPoint(1, 1));
        moviePlayer_->SetGeometry(r);
    }
}

void wndMain::Event_Moved()
{
    if (!IsFullScreenTVL() || y() == 0)
        return;
    move(x(), 0);
    showNormal();
    showFullScreen();
}

void wndMain::Event_Activated()
{
    if (WasFullScreen && !IsFullScreenTVL())
        ToggleFullScreen();
}

void wndMain::Event_Deactivated()
{
    WasFullScreen = IsFullScreenTVL();
    if (WasFullScreen)
        ToggleFullScreen();
}

void wndMain::Closing()
{
    if (IsFullScreenTVL())
        ToggleFullScreen();
    fightTimer_->SetRunMode(GameTimer::Mode::Off);
    speechTimer_->SetRunMode(GameTimer::Mode::Off);
    if (ClosingForRespawn)
        return;
    if (QuitHandler())
        QuitHandler()();
    else
        QCoreApplication::exit(0);
}

// ---------------------------------------------------------------------------
// Full screen

bool wndMain::IsFullScreenTVL() const
{
    return windowState().testFlag(Qt::WindowFullScreen);
}

void wndMain::ToggleFullScreen()
{
    if (IsFullScreenTVL()) {
        if (menuBar_)
            menuBar_->setVisible(true);
        SetFullScreenTVL(false);
        SetWidth(800);
        SetHeight(600 + GetWindowMenuBarHeightTVL());
        SetWindowCenterTVL();
    } else {
        SetFullScreenTVL(true);
        if (menuBar_)
            menuBar_->setVisible(true);
    }
}

void wndMain::Interface_FullScreenEntered()
{
    WindowTVL::Interface_FullScreenEntered();
    // Mouse moves are watched only while the window is in full screen.
    qApp->installEventFilter(this);
}

void wndMain::Interface_FullScreenExited()
{
    WindowTVL::Interface_FullScreenExited();
    qApp->removeEventFilter(this);
    // Also when the desktop ends full screen: a bar hidden at that moment would
    // otherwise stay hidden, since only full screen shows it again.
    if (menuBar_)
        menuBar_->setVisible(true);
}

void wndMain::Event_MouseMove(int globalY)
{
    // In full screen the menu bar shows only while the pointer is at the top
    // of the screen.
    if (!IsFullScreenTVL() || !menuBar_)
        return;
    const int limit = menuBar_->sizeHint().height();
    const int y = globalY - (screen() ? screen()->geometry().top() : 0);
    const bool show = y <= limit;
    if (menuBar_->isVisible() != show)
        menuBar_->setVisible(show);
}

bool wndMain::eventFilter(QObject* watched, QEvent* event)
{
    // Every control of the window takes its moves for itself (the scene canvas
    // keeps them all), so the window watches them on their way in.
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this)
        Event_MouseMove(int(static_cast<QMouseEvent*>(event)->globalPosition().y()));
    // The menu bar showing or hiding resizes the area under it, not the window.
    else if (event->type() == QEvent::Resize && watched == centralWidget())
        Event_Resized();
    return WindowTVL::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The intro movie

bool wndMain::StartIntroMovie()
{
    const QString file = FolderItemExtension::GetLocalSupportFileTVL(false, {QStringLiteral("Movies"), QStringLiteral("Intro2001.m4v")});
    QFile probe(file);
    if (file.isEmpty() || !probe.exists() || !probe.open(QIODevice::ReadOnly)) {
        QApplication::beep();
        CoreBasicUI::DebugLogTVL(QStringLiteral("Failed to load intro movie."));
        return false;
    }
    probe.close();

    voicePlayer_->Stop();
    musicPlayer_->Stop();
    // Every line being spoken stops, whichever synthesizer speaks it.
    if (c)
        c->StopAll();

    const bool wasAssigning = assigningMovie;
    assigningMovie = true;
    CoreBasicUI::DebugLogTVL(QStringLiteral("movMovie.Stop() in cvsGame.MouseDown"));
    if (moviePlayer_->HasMovie())
        StopMovie(false);
    CoreBasicUI::DebugLogTVL(QStringLiteral("movMovie.Movie assignment in cvsGame.MouseDown"));
    moviePlayer_->SetMovie(file);

    const QRect frame = WindowRect(gameBackdrop_);
    moviePlayer_->SetGeometry(QRect(frame.left() + 1, frame.top() + 1, 640, 480));

    CoreBasicUI::DebugLogTVL("movMovie.Position: " + DecimalText(moviePlayer_->Position()));
    CoreBasicUI::DebugLogTVL(QStringLiteral("movMovie.Position assignment in cvsGame.MouseDown"));
    moviePlayer_->SetPosition(0);
    CoreBasicUI::DebugLogTVL("movMovie.Rate: " + DecimalText(moviePlayer_->Rate()));
    CoreBasicUI::DebugLogTVL(QStringLiteral("movMovie.Rate assignment in cvsGame.MouseDown"));
    moviePlayer_->SetRate(1.0);
    // The movie's sound plays at the music's level.
    moviePlayer_->SetVolume(CoreEngine::GetVolumeLevel());
    CoreBasicUI::DebugLogTVL(QStringLiteral("movMovie->SetVisble"));
    moviePlayer_->SetVisible(true);
    moviePlayer_->SetEnabled(true);

    assigningMovie = wasAssigning;
    CoreBasicUI::DebugLogTVL(QStringLiteral("movMovie.Play() assignment in cvsGame.MouseDown"));
    IsPlayingMovie = true;
    moviePlayer_->Play();
    return true;
}

void wndMain::StopMovie(bool alreadyStopped)
{
    if (!moviePlayer_->HasMovie() || stoppingMovie_)
        return;
    // Telling the player to stop makes it report the stop at once; that
    // report belongs to this stop.
    const QScopedValueRollback<bool> stopping(stoppingMovie_, true);
    IsPlayingMovie = false;
    CoreBasicUI::DebugLogTVL(QStringLiteral("movMovie.Stop() in wndMain.StopMovie()"));
    if (!alreadyStopped)
        moviePlayer_->Stop();
    CoreBasicUI::DebugLogTVL(QStringLiteral("movMovie.Movie = Nil in wndMain.StopMovie()"));
    if (moviePlayer_->HasMovie())
        moviePlayer_->SetMovie(QString());
    moviePlayer_->SetVisible(false);
    moviePlayer_->SetGeometry(QRect(-1, -1, 1, 1));
}

void wndMain::movMovie_MediaFailed(const QString& reason)
{
    CoreBasicUI::DebugLogTVL(QStringLiteral("The intro movie cannot be played (%1).").arg(reason));
    QApplication::beep();
    CoreBasicUI::DebugLogTVL(QStringLiteral("Failed to load intro movie."));
    StopMovie(false);
}

void wndMain::movMovie_PlaybackStopped()
{
    if (!assigningMovie)
        StopMovie(true);
}
