/*
 * Runs the preferences window: a toolbar of pane buttons over a stack of pages, with the window's
 * height following the pane shown. ShowPreferencesWindow brings an open window forward, or builds
 * one, fills its toolbar and controls, and picks the pane before showing it. Clicks and the
 * keyboard shortcuts both pass through ToolbarHandleClickTVL to ChangeTitle, which sets title,
 * button, height and page. During an animated change the blank page shows and m_pendingPane holds
 * the goal, which SwitchPane and Closing take as the current pane.
 */
#include "preferences/wndPreferences.h"

#include "controls/CrossToolbarTVL.h"
#include "controls/FWToolbarTVL.h"
#include "controls/NSToolbarTVL.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "preferences/ccDebugSettings.h"
#include "ui/EventTableTVL.h"
#include "ui/ExtensionGraphics.h"
#include "ui/InterfacePictures.h"
#include "update/ccSoftwareUpdate.h"
#include "util/GlobalMethods.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

namespace {

// Closing saves the pane under this key; ToolbarInitialize and ShowPreferencesWindow read the
// window's saved state from it.
const QString kWindowKey = QStringLiteral("WindowPreferences");
constexpr int kWidth = 481;
constexpr int kLayoutHeight = 431;

// Hands out a reference to one shared function, so SetAltKeyForTests can replace it. While it is
// empty, AltHeld asks the keyboard.
std::function<bool()>& AltKey()
{
    static std::function<bool()> isDown;
    return isDown;
}

// Shared by all preferences windows through the reference; at zero or less ChangeTitle switches
// panes without an animation.
int& ResizeDuration()
{
    static int milliseconds = 200;
    return milliseconds;
}

bool AltHeld()
{
    if (AltKey())
        return AltKey()();
    // Asks for the keys held right now; keyboardModifiers would give the state as of the last
    // event Qt handled, which may be older.
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

// The panes: toolbar button, caption and title, and pictures.
struct PaneRow
{
    const char* identifier;
    const char* caption;
    const char* icon;
    const char* icon2x;
};

// Indexed by pane number, so the rows must stay in the order of the pane constants. The identifier
// links a toolbar button to its pane, and the caption is also the window's title while that pane
// shows.
const PaneRow kPanes[] = {
    {"btnGeneral", "General", "picToolbarGeneralModern", "picToolbarGeneralModern2x"},
    {"btnSoftwareUpdate", "Updates", "picToolbarSoftwareUpdateModern", "picToolbarSoftwareUpdateModern2x"},
    {"btnDebug", "Debug", "picToolbarDebugModern", "picToolbarDebugModern2x"},
};

CrossToolbarItemPtr PaneButton(const PaneRow& row)
{
    const PictureTVL icon(InterfacePictures::Picture(QLatin1String(row.icon)),
                          InterfacePictures::Picture(QLatin1String(row.icon2x)));
    return std::make_shared<CrossToolbarItemTVL>(QLatin1String(row.identifier), QLatin1String(row.caption), QVariant(),
                                                 icon, std::nullopt, CrossToolbarItemTVL::StyleToggleButton, true,
                                                 false);
}

// One of these at each end of the toolbar keeps the pane buttons in the middle.
CrossToolbarItemPtr FlexibleSpace()
{
    return std::make_shared<CrossToolbarItemTVL>(QString(), QString(), QVariant(), std::nullopt, std::nullopt,
                                                 CrossToolbarItemTVL::StyleFlexibleSpace, true, false);
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

} // namespace

wndPreferences::wndPreferences(QWidget* parent)
    : WindowTVL(parent)
{
    SetUpFrameTVL(FrameType::Document, QString(), true, false, false);
    InstallMenuBarTVL();

    m_panMain = new QStackedWidget(this);
    m_panMain->setObjectName(QStringLiteral("panMain"));
    m_panMain->setFixedSize(kWidth, kLayoutHeight);
    setCentralWidget(m_panMain);
    // One page for each of the three panes, and a last one that stays empty for the time the
    // window changes its height.
    QWidget* pages[4];
    // Taken by reference so that the loop fills the array itself.
    for (QWidget*& page : pages) {
        page = new QWidget;
        m_panMain->addWidget(page);
    }

    m_speakText = MakeCheckBox(pages[PaneGeneral], "chkSpeakText", QStringLiteral("Speak text"), {20, 12, 441, 20});
    // The signal comes for changes made by code as well as by the user; assigningValues tells the
    // handler which it is.
    connect(m_speakText, &QCheckBox::toggled, this, &wndPreferences::chkSpeakText_ValueChanged);
    m_speakTextHelp = new QLabel(
        QStringLiteral("Will speak all of the character speech that appears at the top of the game window. This "
                       "feature does not apply to in-game speech bubbles or item displays (ie. alien computer "
                       "terminal text)."),
        pages[PaneGeneral]);
    m_speakTextHelp->setObjectName(QStringLiteral("lblSpeakTextIHelp"));
    m_speakTextHelp->setWordWrap(true);
    m_speakTextHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_speakTextHelp->setFont(ExtensionGraphics::SmallFontTVL(m_speakTextHelp->font()));
    m_speakTextHelp->setGeometry(38, 36, 423, 42);

    m_updates = new ccSoftwareUpdate(pages[PaneUpdates]);
    m_updates->setObjectName(QStringLiteral("ccSoftwareUpdate1"));
    // PaneHeight reads this widget's height back, so the size given here also decides how tall the
    // window is on the Updates pane.
    m_updates->setGeometry(0, 0, kWidth, ccSoftwareUpdate::kOpenHeight);
    m_debug = new ccDebugSettings(pages[PaneDebug]);
    m_debug->setObjectName(QStringLiteral("ccDebugSettings1"));
    m_debug->setGeometry(0, 0, kWidth, kLayoutHeight);

    m_tts = MakeCheckBox(pages[PaneGeneral], "chkTTS", QStringLiteral("Prefer Text to Speech instead of voice acting"),
                         {20, 86, 441, 20});
    connect(m_tts, &QCheckBox::toggled, this, &wndPreferences::chkTTS_ValueChanged);
    // Set by hand because chkTTS is created after the other panes' controls, and Qt's default Tab
    // order follows creation.
    setTabOrder(m_speakText, m_tts);

    m_toolbar = new CrossToolbarTVL(this);
    connect(m_toolbar, &CrossToolbarTVL::Action, this,
            [this](const CrossToolbarItemPtr& item) { ToolbarHandleClickTVL(item->Identifier); });
    // Hidden from the start; it is only there to be passed to CreateToolbar.
    m_winToolbar = new FWToolbarTVL(this);
    m_winToolbar->setVisible(false);

    // The window is as large as its menu bar, toolbar and pane area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Without a mouse the panes are changed with the keys of tabbed windows.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    connect(next, &QShortcut::activated, this, [this] { SwitchPane(1); });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    connect(previous, &QShortcut::activated, this, [this] { SwitchPane(-1); });
}

wndPreferences::~wndPreferences() = default;

void wndPreferences::SetAltKeyForTests(std::function<bool()> isDown)
{
    // An empty function brings back the real keyboard.
    AltKey() = std::move(isDown);
}

void wndPreferences::SetResizeDurationForTests(int milliseconds)
{
    ResizeDuration() = milliseconds;
}

bool wndPreferences::IsEventImplemented(const QString& eventName) const
{
    // Opening only opens the panes with the window, as the framework does with
    // every control; it is no event the window handles.
    return EventTableTVL::Handles(eventName, {"Closing"});
}

void wndPreferences::Opening()
{
    // The panes read their settings as the window opens, whichever page shows.
    m_updates->EnsureOpened();
    m_debug->EnsureOpened();
}

void wndPreferences::Closing()
{
    // Read before the window goes, as it is the pane the next window will try to open on.
    int pane = m_panMain->currentIndex();
    // Closed in the middle of a pane change: the pane it was going to.
    if (pane == PageBlank && m_pendingPane >= 0)
        pane = m_pendingPane;
    CoreBasicUI::SetPrefsValue(this, kWindowKey, pane);
}

// ---------------------------------------------------------------------------
// General pane

void wndPreferences::ConfigureControls()
{
    // Putting back the earlier value, not false, keeps the handlers quiet for a caller that had
    // set the flag itself.
    const bool before = assigningValues;
    assigningValues = true;
    // Emits toggled when the stored value differs from the box, which without the flag would write
    // the preference straight back.
    m_speakText->setChecked(CorePreferences::GetPrefsBoolValue(QStringLiteral("SpeechEnabled")));
    m_tts->setChecked(CorePreferences::GetPrefsBoolValue(QStringLiteral("PrefsTTS")));
    assigningValues = before;
}

void wndPreferences::chkSpeakText_ValueChanged()
{
    if (!assigningValues)
        CorePreferences::SetPrefsBoolValue(QStringLiteral("SpeechEnabled"), m_speakText->isChecked());
}

void wndPreferences::chkTTS_ValueChanged()
{
    if (!assigningValues)
        CorePreferences::SetPrefsBoolValue(QStringLiteral("PrefsTTS"), m_tts->isChecked());
}

// ---------------------------------------------------------------------------
// Toolbar and pane switching

void wndPreferences::ToolbarInitialize()
{
    const WindowPrefs saved = CoreBasicUI::GetPrefsWindowValue(kWindowKey);
    QList<CrossToolbarItemPtr> items = {FlexibleSpace(), PaneButton(kPanes[PaneGeneral]),
                                        PaneButton(kPanes[PaneUpdates])};
    // Decided once, when ShowPreferencesWindow builds the window: pressing Alt later, or turning
    // debugging mode on in the Debug pane, adds no button to a window already open.
    if (GlobalMethods::DebuggingEnabledTVL() || AltHeld())
        items.append(PaneButton(kPanes[PaneDebug]));
    items.append(FlexibleSpace());
    m_toolbar->CreateToolbar(m_winToolbar, QStringLiteral("CF:WindowPreferences"), false, false,
                             int(saved.ToolbarViewMode), int(saved.ToolbarViewSize), true, items);
    // The toolbar's buttons take the focus from Tab, so the Updates pane can be
    // reached from the keyboard (Space or Return presses them); the pane
    // buttons take it from a click too, as a pane's controls do.
    for (QToolButton* button : findChildren<QToolButton*>()) {
        // A button without an action, or with one of another kind, gives null here and keeps its
        // focus policy.
        if (auto* item = qobject_cast<NSToolbarItemTVL*>(button->defaultAction());
            item && PaneOfIdentifier(item->ItemIdentifier()) >= 0)
            button->setFocusPolicy(Qt::StrongFocus);
    }
}

// The reverse of the identifiers in kPanes; -1 stands for an item that is no pane button, such as
// a flexible space.
int wndPreferences::PaneOfIdentifier(const QString& identifier)
{
    for (int pane = PaneGeneral; pane <= PaneDebug; ++pane) {
        if (identifier == QLatin1String(kPanes[pane].identifier))
            return pane;
    }
    return -1;
}

void wndPreferences::SwitchPane(int step)
{
    // In the middle of an animated change this is the blank page, so the goal counts instead.
    // Pressing the key twice quickly therefore moves two panes on, not one.
    int current = m_panMain->currentIndex();
    if (current == PageBlank && m_pendingPane >= 0)
        current = m_pendingPane;
    // Only the panes the toolbar offers, round from the last to the first.
    QList<int> panes;
    for (int pane = PaneGeneral; pane <= PaneDebug; ++pane) {
        if (HasPaneButton(pane))
            panes.append(pane);
    }
    if (panes.isEmpty())
        return;
    // A current pane without a button gives -1 from indexOf, and the step is then counted from the
    // first pane offered.
    const int at = std::max<int>(0, int(panes.indexOf(current)));
    // Adding the size keeps the left side of % from going negative. With three panes, stepping
    // back from the first gives (0 - 1 + 3) % 3 = 2, the last; with two, stepping on from the
    // second gives (1 + 1 + 2) % 2 = 0.
    const int target = panes[(at + step + int(panes.size())) % int(panes.size())];
    // Goes the way of a click, so title, pushed button and height change along with the page.
    ToolbarHandleClickTVL(QLatin1String(kPanes[target].identifier));
}

bool wndPreferences::HasPaneButton(int pane) const
{
    // The range is tested first because the pane number indexes kPanes. The toolbar must already
    // be filled by ToolbarInitialize; before that no pane has its button.
    return pane >= PaneGeneral && pane <= PaneDebug
        && m_toolbar->GetToolbarItemCross(QLatin1String(kPanes[pane].identifier)) != nullptr;
}

int wndPreferences::PaneHeight(int pane) const
{
    switch (pane) {
    // The last control on the page plus a margin: 86 + 20 + 20 = 126. A control added below chkTTS
    // has to take its place here.
    case PaneGeneral: return m_tts->geometry().top() + m_tts->height() + 20;
    case PaneUpdates: return m_updates->geometry().top() + m_updates->height();
    case PaneDebug: return m_debug->geometry().top() + m_debug->height();
    default: return 0;
    }
}

void wndPreferences::SetPaneHeight(int height)
{
    // The window follows by itself, because its layout holds it to the size of its contents.
    m_panMain->setFixedHeight(height);
}

void wndPreferences::ChangeTitle(int pane, bool animate)
{
    // Only the three panes exist; anything else is ignored.
    if (pane < PaneGeneral || pane > PaneDebug)
        return;
    const int targetHeight = PaneHeight(pane);
    setWindowTitle(QLatin1String(kPanes[pane].caption));
    // Done even when the pane does not change: the pane buttons are toggles, and a change from the
    // keyboard or from code has not pushed one.
    m_toolbar->SetButtonPushed(QLatin1String(kPanes[pane].identifier), true);

    if (m_resize) {
        // Cut off before it is stopped, so the old animation can no longer set the height or show
        // its own pane over the new choice.
        disconnect(m_resize, nullptr, this, nullptr);
        m_resize->stop(); // deletes itself
        m_pendingPane = -1;
    }
    // Used as the window is built, when its size has to be final before it is placed.
    if (!animate) {
        if (m_panMain->height() != targetHeight)
            SetPaneHeight(targetHeight);
        m_panMain->setCurrentIndex(pane);
        return;
    }
    if (m_panMain->currentIndex() == pane)
        return;
    // With equal heights there is nothing to animate, so the blank page is not shown either.
    if (m_panMain->height() == targetHeight || ResizeDuration() <= 0) {
        SetPaneHeight(targetHeight);
        m_panMain->setCurrentIndex(pane);
        return;
    }
    // Hides the old pane while the height moves, so neither pane is seen cut off or with spare
    // room below it.
    m_panMain->setCurrentIndex(PageBlank);
    m_pendingPane = pane;
    m_resize = new QVariantAnimation(this);
    // Starts from the present height, which after an interrupted change lies somewhere between two
    // panes; the new movement goes on from there without a jump.
    m_resize->setStartValue(m_panMain->height());
    m_resize->setEndValue(targetHeight);
    m_resize->setDuration(ResizeDuration());
    m_resize->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_resize, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { SetPaneHeight(value.toInt()); });
    // Sets the exact height once more before the page appears, then clears the pending pane, since
    // the stack's own index is right again.
    connect(m_resize, &QVariantAnimation::finished, this, [this, targetHeight, pane] {
        SetPaneHeight(targetHeight);
        m_panMain->setCurrentIndex(pane);
        m_pendingPane = -1;
    });
    // The animation deletes itself when it stops, whether it ran out or ChangeTitle broke it off,
    // so nothing else may delete it.
    m_resize->start(QAbstractAnimation::DeleteWhenStopped);
}

// Pane buttons and shortcuts arrive here by identifier. One that matches no pane, such as a
// toolbar item added without a handler, ends in a beep and a message.
void wndPreferences::ToolbarHandleClickTVL(const QString& identifier)
{
    for (int pane = PaneGeneral; pane <= PaneDebug; ++pane) {
        if (identifier == QLatin1String(kPanes[pane].identifier)) {
            ChangeTitle(pane, true);
            return;
        }
    }
    QApplication::beep();
    CoreBasicUI::MsgBoxTVL(
        QStringLiteral("Event was not handled for this toolbar item. Please contact Tavrel Software."), false, true,
        false, nullptr);
}

// ---------------------------------------------------------------------------

namespace CoreWhiteLabel {

// Keeps to one window: an open one is shown again as it is, with its pane and toolbar untouched,
// and no settings are read anew.
void ShowPreferencesWindow()
{
    for (WindowTVL* window : WindowTVL::OpenWindowsTVL()) {
        // A window already certain to close is passed over, and a new one is made instead.
        if (auto* open = qobject_cast<wndPreferences*>(window); open && !open->ClosedForSureTVL) {
            open->Show(QString(), false);
            return;
        }
    }
    auto* window = new wndPreferences;
    const WindowPrefs saved = CoreBasicUI::GetPrefsWindowValue(kWindowKey);
    window->SetAnimationStyle(1);
    // Has to come before HasPaneButton and ChangeTitle below, which both look for the pane buttons
    // in the toolbar.
    window->ToolbarInitialize();
    window->ConfigureControls();
    // The stack has four pages, so the upper bound is 4 - 2 = 2, the Debug pane; the blank page is
    // out of reach. A saved 7 becomes 2 and a saved -1 becomes 0.
    int pane = int(qBound(qint64(0), saved.LastPanel, qint64(window->panMain()->count() - 2)));
    // A pane whose button the toolbar does not hold this time cannot be chosen
    // again from the toolbar: open on General instead.
    if (!window->HasPaneButton(pane))
        pane = wndPreferences::PaneGeneral;
    window->ChangeTitle(pane, false);
    window->IncludeInWindowMenu = false;
    // Over the window in front; never where the last one was.
    window->layout()->activate();
    // Needs the window's final size, which is why the pane was set without animation and the
    // layout brought up to date just before.
    window->PlaceOverOwnerTVL();
    window->Show(QString(), false);
    window->panMain()->update();
}

} // namespace CoreWhiteLabel
