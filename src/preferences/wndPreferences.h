#pragma once

#include "controls/CrossToolbarTVL.h"
#include "controls/FWToolbarTVL.h"
#include "preferences/ccDebugSettings.h"
#include "ui/WindowTVL.h"
#include "update/ccSoftwareUpdate.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVariantAnimation>

#include <functional>

// The preferences window: a toolbar of pane buttons over the page panel panMain,
// whose pages are General (the two speech boxes), Updates (ccSoftwareUpdate),
// Debug (ccDebugSettings) and a blank page shown while the pane area changes its
// height. Every setting is stored as it changes; closing saves the pane shown,
// which the next window opens on. At most one is open (ShowPreferencesWindow).
class wndPreferences : public WindowTVL
{
    Q_OBJECT
public:
    enum Pane { PaneGeneral = 0, PaneUpdates = 1, PaneDebug = 2, PageBlank = 3 };

    explicit wndPreferences(QWidget* parent = nullptr);
    ~wndPreferences() override;

    // True while ConfigureControls fills the speech boxes: they write nothing then.
    bool assigningValues = false;

    QStackedWidget* panMain() const { return m_panMain; }
    QCheckBox* chkSpeakText() const { return m_speakText; }
    QLabel* lblSpeakTextIHelp() const { return m_speakTextHelp; }
    QCheckBox* chkTTS() const { return m_tts; }
    ccSoftwareUpdate* ccSoftwareUpdate1() const { return m_updates; }
    ccDebugSettings* ccDebugSettings1() const { return m_debug; }
    CrossToolbarTVL* xToolbar() const { return m_toolbar; }

    // Builds the toolbar: the General and Updates buttons, and the Debug button in
    // debugging mode or while Alt is held.
    void ToolbarInitialize();
    // Puts the stored speech settings into the boxes without writing them back.
    void ConfigureControls();
    // Shows a pane: the pane area takes the pane's height (animated, over the
    // blank page, when animate is True), the title its name, the toolbar selects
    // its button.
    void ChangeTitle(int pane, bool animate);
    void ToolbarHandleClickTVL(const QString& identifier);
    // The pane area's height for a pane.
    int PaneHeight(int pane) const;
    // Whether the toolbar holds the pane's button.
    bool HasPaneButton(int pane) const;

    // Whether the class handles the named event (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;

    // Test seams: whether Alt is held as the window opens, and how long the
    // pane area takes to change its height (0: at once).
    static void SetAltKeyForTests(std::function<bool()> isDown);
    static void SetResizeDurationForTests(int milliseconds);

protected:
    void Opening() override;
    void Closing() override;

private:
    void chkSpeakText_ValueChanged();
    void chkTTS_ValueChanged();
    void SetPaneHeight(int height);
    // The next (1) or previous (-1) pane the toolbar offers, round the ends.
    void SwitchPane(int step);
    static int PaneOfIdentifier(const QString& identifier);

    QPointer<QStackedWidget> m_panMain;
    QPointer<QCheckBox> m_speakText;
    QPointer<QLabel> m_speakTextHelp;
    QPointer<QCheckBox> m_tts;
    QPointer<ccSoftwareUpdate> m_updates;
    QPointer<ccDebugSettings> m_debug;
    QPointer<CrossToolbarTVL> m_toolbar;
    QPointer<FWToolbarTVL> m_winToolbar;
    QPointer<QVariantAnimation> m_resize;
    // The pane a running resize leads to (-1: none).
    int m_pendingPane = -1;
};

namespace CoreWhiteLabel {

// Brings the open preferences window to the front, else opens one on the pane
// shown when the last one closed.
void ShowPreferencesWindow();

} // namespace CoreWhiteLabel
