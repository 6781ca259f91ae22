#pragma once

#include "core/CoreBasicUI.h"
#include "ui/WindowTVL.h"

#include <QPointer>
#include <QString>

#include "controls/CrossToolbarTVL.h"
#include "controls/FWToolbarTVL.h"
#include "controls/SidebarListbox.h"

// The debug log window behind Help > Debug Log: a toolbar with "Save As..." and
// "Clear Log" over the in-memory debug log in a striped list, newest line first. Each line logged while it is open goes on
// top, and the list keeps at most 1000 rows once a line has arrived. Save As
// writes the whole log to a text file; Clear Log empties the log and the list.
// At most one is open (CoreBasicUI::DebugLogShow).
class wndDebugLog : public WindowTVL, public CoreBasicUI::DebugLogWindowInterface
{
    Q_OBJECT
public:
    explicit wndDebugLog(QWidget* parent = nullptr);

    SidebarListbox* lstLog() const { return m_list; }
    CrossToolbarTVL* xToolbar() const { return m_toolbar; }

    // Loads the whole log into the list (not cut to 1000 rows).
    void ConfigureControls() override;
    // Puts the line on top and cuts the list to 1000 rows.
    void AddLog(const QString& line) override;
    // The toolbar's commands by item identifier: "btnExport" (Save As...) and
    // "btnClear" (Clear Log); any other beeps.
    void xToolbar_Action(const QString& identifier);

    static constexpr qint64 kMaxRows = 1000;

    // The tooltip of a row whose line the list cuts short: the line itself, up
    // to kMaxTooltipCharacters and kMaxTooltipLines (a line can be a whole
    // server reply); the rest is in the saved log.
    static QString RowTooltipText(const QString& line);
    static constexpr qsizetype kMaxTooltipCharacters = 2000;
    static constexpr qsizetype kMaxTooltipLines = 30;

protected:
    void Opening() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<SidebarListbox> m_list;
    QPointer<CrossToolbarTVL> m_toolbar;
    // The framework toolbar that CreateToolbar replaces with the window's own.
    QPointer<FWToolbarTVL> m_toolbarWin;
};

namespace CoreBasicUI {
// Lets DebugLogShow make debug log windows.
void InstallDebugLogWindow();
} // namespace CoreBasicUI
