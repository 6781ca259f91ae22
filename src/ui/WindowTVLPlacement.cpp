// A window's frame on the screens: placement, size limits, title-bar buttons.
#include "ui/WindowTVL.h"

#include "ui/WindowInUse.h"
#include "util/GlobalMethods.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// The screens with the primary one first (index 0).
QList<QScreen*> Screens()
{
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary && screens.removeOne(primary))
        screens.prepend(primary);
    return screens;
}

qint64 MenuBarHeight()
{
    return GlobalMethods::GetMenuBarHeight();
}

void TotalScreenSize(qint64& totalWidth, qint64& totalHeight)
{
    totalWidth = 0;
    totalHeight = 0;
    for (QScreen* screen : Screens()) {
        totalWidth += screen->geometry().width();
        totalHeight += screen->geometry().height();
    }
}

} // namespace

qint64 WindowTVL::Top() const
{
    return geometry().y();
}

qint64 WindowTVL::Left() const
{
    return geometry().x();
}

qint64 WindowTVL::Width() const
{
    return width();
}

qint64 WindowTVL::Height() const
{
    return height();
}

void WindowTVL::SetTop(qint64 value)
{
    QRect frame = geometry();
    frame.moveTop(int(value));
    setGeometry(frame);
}

void WindowTVL::SetLeft(qint64 value)
{
    QRect frame = geometry();
    frame.moveLeft(int(value));
    setGeometry(frame);
}

void WindowTVL::CentreOnScreenTVL(const QWidget* reference)
{
    QScreen* screen = reference ? reference->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect usable = screen->availableGeometry();
    QRect frame(QPoint(), size());
    frame.moveCenter(usable.center());
    move(std::max(frame.left(), usable.left()), std::max(frame.top(), usable.top()));
}

QWidget* WindowTVL::FrontOwnerTVL() const
{
    return CoreBasicUI::WindowInUseTVL(this);
}

void WindowTVL::SetOwnerTVL(QWidget* owner)
{
    // Without an owner of its own, the window belongs to the one in front
    // when it shows, which for a window that waits its turn is not the one in
    // front now.
    m_placeOverFront = !owner;
    if (!owner)
        owner = FrontOwnerTVL();
    m_placeOver = owner && owner != this ? owner->window() : nullptr;
    m_placeOverPending = true;
    if (!m_belongsToOwner) {
        m_belongsToOwner = true;
        const bool wasVisible = isVisible();
        ApplyWindowTypeTVL();
        if (wasVisible)
            show();
    }
}

void WindowTVL::BelongToOwnerTVL(QWidget* owner)
{
    SetOwnerTVL(owner);
    m_placeAtShow = PlaceAtShow::Nothing;
}

void WindowTVL::PlaceOverOwnerTVL(QWidget* owner, bool now)
{
    SetOwnerTVL(owner);
    m_placeAtShow = now ? PlaceAtShow::KeepOnScreen : PlaceAtShow::CentreOverOwner;
    if (now)
        CentreOverTVL(this, m_placeOver && m_placeOver->isVisible() ? m_placeOver.data() : nullptr);
}

void WindowTVL::ApplyWindowTypeTVL()
{
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowType_Mask & ~Qt::WindowStaysOnTopHint;
    switch (m_frameType) {
    case FrameType::Floating: flags |= Qt::Tool; break;
    case FrameType::GlobalFloating: flags |= Qt::Tool | Qt::WindowStaysOnTopHint; break;
    case FrameType::MovableModal:
    case FrameType::ModalDialog:
    case FrameType::ModelessDialog: flags |= Qt::Dialog; break;
    case FrameType::Sheet: flags |= Qt::Sheet; break;
    default:
        // Qt's X11 back end writes WM_TRANSIENT_FOR only for dialog types
        // (Dialog, Sheet, Tool, ...): a Qt::Window with a transient parent is
        // still a free window that goes behind its owner when the owner is
        // clicked, and has a task bar entry of its own. The title-bar buttons
        // go along: Qt has already written the document window's default
        // ones into its flags.
        flags |= m_belongsToOwner ? Qt::Dialog : Qt::Window;
        break;
    }
    // A new type hides a window that shows; the caller shows it again.
    if (flags != windowFlags())
        setWindowFlags(flags);
}

namespace {

// The window manager's frame is known once a window shows: the window's own,
// else the owner's as the nearest guess.
QMargins Decoration(const QWidget* window, const QWidget* owner)
{
    for (const QWidget* measured : {window, owner}) {
        if (measured && measured->isVisible()) {
            const QRect outer = measured->frameGeometry();
            const QRect inner = measured->geometry();
            return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                            outer.bottom() - inner.bottom());
        }
    }
    return {};
}

// Moves the frame onto the usable area; one larger than that area keeps its
// title bar on it.
void MoveFrameOnto(QWidget* window, QRect frame, const QRect& usable)
{
    if (frame.right() > usable.right())
        frame.moveRight(usable.right());
    if (frame.bottom() > usable.bottom())
        frame.moveBottom(usable.bottom());
    if (frame.left() < usable.left())
        frame.moveLeft(usable.left());
    if (frame.top() < usable.top())
        frame.moveTop(usable.top());
    // A window's position is that of its frame.
    window->move(frame.topLeft());
}

} // namespace

void WindowTVL::CentreOverTVL(QWidget* window, const QWidget* owner)
{
    if (!window)
        return;
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect usable = screen->availableGeometry();
    QRect frame(QPoint(), window->size().grownBy(Decoration(window, owner)));
    frame.moveCenter(owner ? owner->frameGeometry().center() : usable.center());
    MoveFrameOnto(window, frame, usable);
}

void WindowTVL::KeepOnScreenTVL(QWidget* window)
{
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        return;
    MoveFrameOnto(window, QRect(window->pos(), window->size().grownBy(Decoration(window, nullptr))),
                  screen->availableGeometry());
}

void WindowTVL::SetWidth(qint64 value)
{
    resize(int(value), height());
}

void WindowTVL::SetHeight(qint64 value)
{
    resize(width(), int(value));
}

void WindowTVL::GetWindowRect(qint64& top, qint64& left, qint64& width, qint64& height) const
{
    top = Top();
    left = Left();
    width = Width();
    height = Height();
}

void WindowTVL::PositionWindowStrTVL(const QString& top, const QString& left, const QString& width,
                                     const QString& height)
{
    // Decimal integers read as themselves, fractions cut off, anything else as 0.
    // Stored texts are outside input: a huge number is held to a range a whole
    // number can take before it is converted (a larger one has no defined value).
    auto read = [](const QString& text) -> qint64 {
        if (text.isEmpty())
            return -1;
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return 0;
        constexpr double kLimit = 1e15;
        return qint64(std::trunc(std::clamp(value, -kLimit, kLimit)));
    };
    WindowDimensionsTVL dims{read(top), read(left), read(width), read(height)};
    FixTopLeftTVL(dims);
    FixWidthHeightTVL(dims);
    InitializeWindow();
    m_tmrWindowResizeWait->xInterface = this;
    m_tmrWindowResizeWait->BeginWaitForSize(this, dims);
}

void WindowTVL::FixTopLeftTVL(WindowDimensionsTVL& dims) const
{
    qint64 totalWidth = 0, totalHeight = 0;
    TotalScreenSize(totalWidth, totalHeight);
    if (dims.Top < MenuBarHeight() + GetWindowFrameHeight() + 1)
        dims.Top = -1;
    if (dims.Left < 20 - Width())
        dims.Left = -1;
    if (totalHeight - 20 < dims.Top)
        dims.Top = -1;
    if (totalWidth - 20 < dims.Left)
        dims.Left = -1;
}

void WindowTVL::FixWidthHeightTVL(WindowDimensionsTVL& dims) const
{
    qint64 totalWidth = 0, totalHeight = 0;
    TotalScreenSize(totalWidth, totalHeight);
    if (totalHeight < dims.Height)
        dims.Height = totalHeight - GetWindowFrameHeight() - MenuBarHeight() - 1;
    if (totalWidth < dims.Width)
        dims.Width = totalWidth;
    if (dims.Width != -1)
        dims.Width = std::min<qint64>(std::max<qint64>(dims.Width, minimumWidth()), maximumWidth());
    if (dims.Height != -1)
        dims.Height = std::min<qint64>(std::max<qint64>(dims.Height, minimumHeight()), maximumHeight());
}

void WindowTVL::SetWindowCenterTVL()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect whole = screen->geometry();
    const qint64 frameHeight = GetWindowFrameHeight();
    qint64 top = qint64(std::trunc(double(available.height() - Height() - frameHeight) / 3.0))
                 + MenuBarHeight() + frameHeight + whole.top();
    if (top < available.top() + GetWindowFrameHeight())
        top = available.top() + GetWindowFrameHeight();
    SetTop(top);
    SetLeft(whole.left() + qint64(std::trunc(whole.width() / 2.0 - Width() / 2.0)));
}

void WindowTVL::MinimizeTVL()
{
    showMinimized();
}

void WindowTVL::MaximizeTVL()
{
    showMaximized();
}

bool WindowTVL::IsMinimizedTVL() const
{
    return isMinimized();
}

int WindowTVL::GetWindowFrameHeight() const
{
    return std::max(0, frameGeometry().height() - geometry().height());
}

int WindowTVL::GetWindowMenuBarHeightTVL() const
{
    // The bar the window shows, which need not be the one made from the model.
    const QWidget* bar = menuWidget();
    if (!bar || !bar->isVisibleTo(this))
        return 0;
    // Before the window is first shown its menu bar has no laid-out height
    // yet; the height it will take is what a window sizing itself must allow.
    return bar->isVisible() ? bar->height() : bar->sizeHint().height();
}

QString WindowTVL::GetWindowFileTVL() const
{
    return m_associatedFile;
}

void WindowTVL::SetWindowFileTVL(const QString& file)
{
    // The title bar shows the file where the desktop supports it.
    setWindowFilePath(file);
    m_associatedFile = file;
}

bool WindowTVL::ResizeableTVL() const
{
    return m_resizeable;
}

void WindowTVL::SetResizeableTVL(bool resizeable)
{
    if (m_resizeable == resizeable)
        return;
    m_resizeable = resizeable;
    if (resizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
}

void WindowTVL::SetSizesTVL(const QSize& minimum, const QSize& size)
{
    setMinimumSize(minimum);
    setMaximumSize(kMaximumSizeTVL, kMaximumSizeTVL);
    resize(size);
}

namespace {

// Title-bar buttons are hints to the window manager; without CustomizeWindowHint
// it shows them all.
bool HasButtonHint(const QWidget* window, Qt::WindowType hint)
{
    const Qt::WindowFlags flags = window->windowFlags();
    return !(flags & Qt::CustomizeWindowHint) || (flags & hint);
}

void SetButtonHint(QWidget* window, Qt::WindowType hint, bool on)
{
    Qt::WindowFlags flags = window->windowFlags();
    if (!(flags & Qt::CustomizeWindowHint))
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                 | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    flags.setFlag(hint, on);
    const bool wasVisible = window->isVisible();
    window->setWindowFlags(flags);
    if (wasVisible)
        window->show();
}

} // namespace

bool WindowTVL::HasCloseBoxTVL() const
{
    return HasButtonHint(this, Qt::WindowCloseButtonHint);
}

void WindowTVL::SetHasCloseBoxTVL(bool has)
{
    SetButtonHint(this, Qt::WindowCloseButtonHint, has);
}

bool WindowTVL::HasMinimizeBoxTVL() const
{
    return HasButtonHint(this, Qt::WindowMinimizeButtonHint);
}

void WindowTVL::SetHasMinimizeBoxTVL(bool has)
{
    SetButtonHint(this, Qt::WindowMinimizeButtonHint, has);
}

bool WindowTVL::HasMaximizeBoxTVL() const
{
    return HasButtonHint(this, Qt::WindowMaximizeButtonHint);
}

void WindowTVL::SetHasMaximizeBoxTVL(bool has)
{
    SetButtonHint(this, Qt::WindowMaximizeButtonHint, has);
}

int WindowTVL::ScreenIndexTVL() const
{
    const qint64 area = Width() * Height();
    const QList<QScreen*> screens = Screens();
    int bestIndex = -1;
    double bestShare = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect display = screens.at(i)->geometry();
        const qint64 relLeft = Left() - display.left();
        const qint64 relTop = Top() - display.top();
        const qint64 across = std::min<qint64>(display.width(), relLeft + Width()) - std::max<qint64>(0, relLeft);
        const qint64 down = std::min<qint64>(display.height(), relTop + Height()) - std::max<qint64>(0, relTop);
        const qint64 overlap = (across < 0 || down < 0) ? 0 : across * down;
        if (overlap == area)
            return i;
        const double share = area > 0 ? double(overlap) / double(area) : 0;
        if (share > bestShare) {
            bestShare = share;
            bestIndex = i;
        }
    }
    return bestShare > 0 ? bestIndex : -1;
}
