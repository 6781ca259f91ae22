#include "game/wndMain.h"

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "files/FolderItemExtension.h"
#include "game/CoreEngine.h"
#include "game/SceneDispatch.h"
#include "ui/InterfacePictures.h"
#include "ui/MenuModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

// ---------------------------------------------------------------------------
// GameCanvas

GameCanvas::GameCanvas(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void GameCanvas::paintEvent(QPaintEvent*)
{
    if (!Paint)
        return;
    QPainter p(this);
    Paint(p);
}

void GameCanvas::mousePressEvent(QMouseEvent* e)
{
    // A canvas with a handler keeps its clicks, handled or not: the framework
    // gives a click to the control under the pointer only.
    if (!MouseDown) {
        e->ignore();
        return;
    }
    e->accept();
    const QPoint pos = e->position().toPoint();
    MouseDown(pos.x(), pos.y());
}

// ---------------------------------------------------------------------------
// Layout: rectangles in window coordinates (points).

namespace {

constexpr QRect kMainBackdrop(0, 0, 800, 600);
constexpr QRect kSpeech(79, 14, 642, 33);
constexpr QRect kGameBackdrop(79, 59, 642, 482);
constexpr QRect kGame(119, 78, 587, 383);
constexpr QRect kHealth(97, 78, 10, 383);
constexpr QRect kToolbar(80, 478, 640, 62);
constexpr QRect kTurnLeft(348, 498, 54, 22);
constexpr QRect kTurnRight(409, 498, 54, 22);
constexpr QRect kScore(143, 478, 121, 12);
constexpr QRect kItems[GameState::kShownItemSlots] = {
    {85, 493, 88, 13}, {85, 508, 88, 13}, {85, 523, 88, 13},
    {176, 493, 88, 13}, {176, 508, 88, 13}, {176, 523, 88, 13},
};
constexpr QRect kVoicePlayer(88, -75, 32, 32);
constexpr QRect kMusicPlayer(0, -75, 32, 32);
constexpr QRect kMoviePlayer(44, -75, 32, 32);

} // namespace

wndMain::wndMain()
{
    // Window settings: the title, an 800 x 600 content area, black around the
    // game area in full screen. No fixed size: that would block full screen.
    // The buttons are chosen (customised), so there is no zoom button and
    // Window > Zoom stays off for the game.
    setWindowTitle(QStringLiteral("Zorvath II"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    // The window is never smaller than the game area plus its menu bar: the
    // game area's minimum gives the window's, whatever the bar's height.
    setMaximumSize(kMaximumSizeTVL, kMaximumSizeTVL);
    auto* central = new QWidget(this);
    central->setMinimumSize(kMainBackdrop.size());
    central->setObjectName(QStringLiteral("GameArea"));
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, Qt::black);
    central->setPalette(pal);
    central->setMouseTracking(true);
    setCentralWidget(central);
    central->installEventFilter(this); // re-centres when the menu bar shows or hides
    // Moves without a button reach only widgets that track the mouse: the window
    // does, so a move over a control that does not still reaches it.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    menuBar_ = InstallMenuBarTVL();
    resize(800, 600 + GetWindowMenuBarHeightTVL());

    CreateControls();
    AddMenuHandlers();
    EnsureOpened();
}

wndMain::~wndMain()
{
    if (s)
        s->StopSpeaking();
}

GameCanvas* wndMain::MakeCanvas(QWidget* parent, const QString& name, QRect windowRect)
{
    auto* canvas = new GameCanvas(parent, name);
    QPoint origin;
    if (parent != centralWidget())
        origin = parent->mapTo(centralWidget(), QPoint(0, 0));
    canvas->setGeometry(QRect(windowRect.topLeft() - origin, windowRect.size()));
    return canvas;
}

void wndMain::CreateControls()
{
    const GameServices& services = GameServices::Current();
    QPointer<wndMain> self(this);

    // Timers hold the window only weakly: a closed window is not kept alive.
    fightTimer_ = services.makeTimer();
    fightTimer_->SetPeriod(5000);
    fightTimer_->Action = [self] {
        if (self)
            SceneDispatch::FightTimerFired(*self);
    };
    speechTimer_ = services.makeTimer();
    speechTimer_->SetPeriod(0);
    speechTimer_->Action = [self] {
        if (self)
            self->tmrSpeech_Action();
    };

    QWidget* area = centralWidget();
    mainBackdrop_ = new CanvasTVL(area);
    mainBackdrop_->setObjectName(QStringLiteral("cvsMainBackdrop"));
    mainBackdrop_->setGeometry(kMainBackdrop);
    mainBackdrop_->setFocusPolicy(Qt::NoFocus);
    mainBackdrop_->setMouseTracking(true);
    mainBackdrop_->OnMouseDown = [this](int x, int y) { return cvsMainBackdrop_MouseDown(x, y); };

    speech_ = MakeCanvas(mainBackdrop_, QStringLiteral("cvsSpeech"), kSpeech);
    speech_->Paint = [this](QPainter& p) { PaintBuffer(p, CurrentSpeech); };

    gameBackdrop_ = MakeCanvas(mainBackdrop_, QStringLiteral("cvsGameBackdrop"), kGameBackdrop);
    gameBackdrop_->Paint = [this](QPainter& p) {
        // Black at 221 of 255 opacity with a one-point green outline; the scene
        // view and the health bar lie on it.
        const QRect r(QPoint(0, 0), gameBackdrop_->size());
        p.fillRect(r, QColor(0, 0, 0, 221));
        // The outline as four one-point strips inside the edges: a one-pixel
        // pen on the edge itself loses its top and left sides at display
        // scales between whole numbers.
        const QColor green(0, 255, 0);
        p.fillRect(QRect(0, 0, r.width(), 1), green);
        p.fillRect(QRect(0, r.height() - 1, r.width(), 1), green);
        p.fillRect(QRect(0, 0, 1, r.height()), green);
        p.fillRect(QRect(r.width() - 1, 0, 1, r.height()), green);
    };
    gameBackdrop_->MouseDown = [this](int x, int y) { return cvsGameBackdrop_MouseDown(x, y); };

    game_ = MakeCanvas(gameBackdrop_, QStringLiteral("cvsGame"), kGame);
    game_->Paint = [this](QPainter& p) { PaintBuffer(p, CurrentPicture); };
    game_->MouseDown = [this](int x, int y) { return cvsGame_MouseDown(x, y); };

    health_ = MakeCanvas(gameBackdrop_, QStringLiteral("cvsHealth"), kHealth);
    health_->Paint = [this](QPainter& p) { PaintBuffer(p, CurrentHealth); };

    toolbar_ = MakeCanvas(gameBackdrop_, QStringLiteral("cvsToolbar"), kToolbar);
    toolbar_->Paint = [this](QPainter& p) { PaintBuffer(p, CurrentToolbar); };

    turnLeft_ = MakeCanvas(toolbar_, QStringLiteral("cvsTurnLeft"), kTurnLeft);
    turnLeft_->MouseDown = [this](int x, int y) { return cvsTurnLeft_MouseDown(x, y); };
    turnRight_ = MakeCanvas(toolbar_, QStringLiteral("cvsTurnRight"), kTurnRight);
    turnRight_->MouseDown = [this](int x, int y) { return cvsTurnRight_MouseDown(x, y); };

    for (int i = 0; i < GameState::kShownItemSlots; ++i) {
        items_[i] = MakeCanvas(toolbar_, QStringLiteral("cvsItem"), kItems[i]);
        items_[i]->setProperty("Index", i);
        items_[i]->MouseDown = [this, i](int x, int y) { return cvsItem_MouseDown(i, x, y); };
    }
    score_ = MakeCanvas(toolbar_, QStringLiteral("cvsScore"), kScore);

    voicePlayer_ = services.makePlayer(area, PlayerKind::VoiceActing);
    voicePlayer_->SetGeometry(kVoicePlayer);
    voicePlayer_->PlaybackStarted = [self] {
        if (self)
            self->movVoiceActing_PlaybackStarted();
    };
    voicePlayer_->PlaybackStopped = [self] {
        if (self)
            self->movVoiceActing_PlaybackStopped();
    };
    voicePlayer_->MediaFailed = [self](const QString& reason) {
        if (self)
            self->movVoiceActing_MediaFailed(reason);
    };
    musicPlayer_ = services.makePlayer(area, PlayerKind::Music);
    musicPlayer_->SetGeometry(kMusicPlayer);
    musicPlayer_->MediaFailed = [self](const QString& reason) {
        if (self)
            self->movMusic_MediaFailed(reason);
    };
    moviePlayer_ = services.makePlayer(area, PlayerKind::Movie);
    moviePlayer_->SetGeometry(kMoviePlayer);
    moviePlayer_->PlaybackStopped = [self] {
        if (self)
            self->movMovie_PlaybackStopped();
    };
    moviePlayer_->MediaFailed = [self](const QString& reason) {
        if (self)
            self->movMovie_MediaFailed(reason);
    };
    for (MoviePlayer* player : {voicePlayer_.get(), musicPlayer_.get(), moviePlayer_.get()}) {
        player->SetVisible(false);
        player->SetVolume(0);
        player->SetRate(0);
        player->SetPosition(0);
        player->SetRepeat(false);
    }
}

void wndMain::Opening()
{
    // The game cursor, where its picture is found; the default cursor otherwise.
    if (!testAttribute(Qt::WA_SetCursor)) {
        const QImage cursorPicture = ::picGameCursor2x();
        if (!cursorPicture.isNull()) {
            QPixmap pixmap = QPixmap::fromImage(cursorPicture);
            pixmap.setDevicePixelRatio(2.0);
            const QCursor cursor(pixmap, 0, 0);
            setCursor(cursor);
            game_->setCursor(cursor);
        }
    }
    // The synthesizer's engine is only looked up here; nothing is loaded or
    // spoken until the first line.
    c = GameServices::Current().speech ? GameServices::Current().speech() : nullptr;
    // No backdrop when its pictures are missing (an empty pair draws nothing).
    // At scale 1 only the 1x picture is read (the 2x file is four times the
    // work, for a half that would not be shown); a pair with one half draws it
    // at any scale.
    if (BufferScale() == 1) {
        PictureTVL backdrop;
        backdrop.Pic = ::picMainBackground();
        mainBackdrop_->SetBackdropTVL(backdrop.Pic.isNull() ? PictureTVL(QImage(), ::picMainBackground2x()) : backdrop);
    } else {
        mainBackdrop_->SetBackdropTVL(PictureTVL(::picMainBackground(), ::picMainBackground2x()));
    }
}

void wndMain::AddMenuHandlers()
{
    MenuModel& model = MenuModel::Main();
    model.AttachHandler(this, QStringLiteral("FileSave"), [this] { return _FileSave_Action(); });
    model.AttachHandler(this, QStringLiteral("FileSaveGameAs"), [this] { return _FileSaveGameAs_Action(); });
    model.AttachHandler(this, QStringLiteral("ViewFullScreen"), [this] { return _ViewFullScreen_Action(); });
}

void wndMain::MenuBarSelected()
{
    // Save and Save As are enabled in every scene: the death scene's refusal
    // is the saving's own.
    for (MenuModelItem* item : {FileSave(), FileSaveGameAs(), ViewFullScreen()}) {
        if (item)
            item->SetEnabled(true);
    }
    if (MenuModelItem* fullScreen = ViewFullScreen())
        fullScreen->SetChecked(IsFullScreenTVL());
}

MenuModelItem* wndMain::MenuItem(const QString& name, int index) const
{
    MenuModelItem* item = MenuModel::Main().Find(name);
    if (item && index >= 0 && item->Index() >= 0 && item->Index() != index)
        return nullptr;
    return item;
}

GameCanvas* wndMain::cvsItem(int index) const
{
    if (index < 0 || index >= GameState::kShownItemSlots)
        return nullptr;
    return items_[index];
}

QRect wndMain::WindowRect(const QWidget* control) const
{
    if (!control)
        return {};
    return QRect(control->mapTo(centralWidget(), QPoint(0, 0)), control->size());
}

double wndMain::ScaleFactor() const
{
    return scaleOverride_ > 0 ? scaleOverride_ : devicePixelRatioF();
}

int wndMain::BufferScale() const
{
    return ScaleFactor() == 1.0 ? 1 : 2;
}

// ---------------------------------------------------------------------------
// Clicks and keys

bool wndMain::cvsGame_MouseDown(int x, int y)
{
    SceneDispatch::MouseDown(*this, QPoint(x, y));
    return true;
}

bool wndMain::cvsItem_MouseDown(int index, int, int)
{
    return SceneDispatch::ItemMouseDown(*this, index);
}

bool wndMain::Event_KeyDown(const QString& key)
{
    SceneDispatch::KeyDown(*this, key);
    return true;
}

bool wndMain::cvsTurnLeft_MouseDown(int, int)
{
    TurnLeft();
    return false;
}

bool wndMain::cvsTurnRight_MouseDown(int, int)
{
    TurnRight();
    return false;
}

bool wndMain::cvsMainBackdrop_MouseDown(int, int)
{
    if (!IsPlayingMovie)
        return false;
    StopMovie(false);
    return true;
}

bool wndMain::cvsGameBackdrop_MouseDown(int x, int y)
{
    return cvsMainBackdrop_MouseDown(x, y);
}

bool wndMain::Event_MouseDown(int x, int y)
{
    return cvsMainBackdrop_MouseDown(x, y);
}

void wndMain::keyPressEvent(QKeyEvent* e)
{
    QString key;
    switch (e->key()) {
    case Qt::Key_Left: key = QString(QChar(28)); break;
    case Qt::Key_Right: key = QString(QChar(29)); break;
    case Qt::Key_Up: key = QString(QChar(30)); break;
    case Qt::Key_Down: key = QString(QChar(31)); break;
    default: key = e->text(); break;
    }
    if (key.isEmpty()) {
        WindowTVL::keyPressEvent(e);
        return;
    }
    e->accept();
    Event_KeyDown(key);
}

void wndMain::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (Event_MouseDown(pos.x(), pos.y()))
        e->accept();
    else
        WindowTVL::mousePressEvent(e);
}

// ---------------------------------------------------------------------------
// Voice player events: the music ducks while a voice line plays.

void wndMain::movVoiceActing_PlaybackStarted()
{
    musicPlayer_->SetVolume(10);
}

void wndMain::movVoiceActing_PlaybackStopped()
{
    musicPlayer_->SetVolume(CoreEngine::GetVolumeLevel());
}

void wndMain::movVoiceActing_MediaFailed(const QString& reason)
{
    const QString file = QFileInfo(voicePlayer_->Movie()).fileName();
    CoreBasicUI::DebugLogTVL(QStringLiteral("The voice file %1 cannot be played (%2).").arg(file, reason));
    voicePlayer_->Stop();
    voicePlayer_->SetMovie(QString());
    movVoiceActing_PlaybackStopped();
    // The line still on screen is spoken as if it had no recording; a narration
    // without a bubble, or a line already replaced, stays silent.
    if (voiceLine_ == speechLine_ && file == voiceFile_)
        SpeakSynthesized(voiceText_, voiceSpeaker_);
    voiceLine_ = 0;
}

void wndMain::movMusic_MediaFailed(const QString& reason)
{
    CoreBasicUI::DebugLogTVL(QStringLiteral("The music file %1 cannot be played (%2); the music stops.")
                                 .arg(QFileInfo(musicPlayer_->Movie()).fileName(), reason));
    CoreEngine::MusicCannotPlay(musicPlayer_->Movie());
    musicPlayer_->Stop();
    musicPlayer_->SetMovie(QString());
}

// ---------------------------------------------------------------------------
// Menu commands

bool wndMain::_FileSave_Action()
{
    SaveDocument(false);
    return false;
}

bool wndMain::_FileSaveGameAs_Action()
{
    SaveDocument(true);
    return false;
}

bool wndMain::_ViewFullScreen_Action()
{
    ToggleFullScreen();
    return true;
}
