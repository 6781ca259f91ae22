// The window commands of the Window, File and View menus, and their enabling.
#include "ui/WindowTVL.h"

#include "ui/ControlInterfacesTVL.h"
#include "ui/ExtensionRectControl.h"
#include "ui/MenuModel.h"

namespace {

// Every caller tests the pointer before using it, so a name that yields no item is passed over
// quietly.
MenuModelItem* Item(const char* name)
{
    return MenuModel::Main().Find(QLatin1String(name));
}

void SetEnabled(const char* name, bool enabled)
{
    MenuModel::Main().SetItemEnabled(QLatin1String(name), enabled);
}

void SetChecked(const char* name, bool checked)
{
    if (MenuModelItem* item = Item(name))
        item->SetChecked(checked);
}

} // namespace

void WindowTVL::AttachWindowMenuHandlers()
{
    // The same nine names are listed in Event_MenuBarSelected, which sets their state; an item
    // added here needs a place there too.
    MenuModel::Main().AttachMethods(this, {
        {"WindowMinimize", &WindowTVL::_WindowMinimize_Action},
        {"WindowZoom", &WindowTVL::_WindowZoom_Action},
        {"FileClose", &WindowTVL::_FileClose_Action},
        {"ViewHideShowToolbar", &WindowTVL::_ViewHideShowToolbar_Action},
        {"ViewCustomizeToolbar", &WindowTVL::_ViewCustomizeToolbar_Action},
        {"ToolbarViewIcons", &WindowTVL::_ToolbarViewIcons_Action},
        {"ToolbarViewText", &WindowTVL::_ToolbarViewText_Action},
        {"ToolbarViewIconsText", &WindowTVL::_ToolbarViewIconsText_Action},
        {"ToolbarViewSmall", &WindowTVL::_ToolbarViewSmall_Action},
    });
}

// Rebuilds the items' state for this window: all are disabled first, then those its title-bar
// buttons and toolbar support are enabled, so no enabled state left by another window survives in
// the shared menu model.
void WindowTVL::Event_MenuBarSelected()
{
    static const char* const kItems[] = {"WindowMinimize",   "WindowZoom",      "FileClose",
                                         "ViewHideShowToolbar", "ViewCustomizeToolbar", "ToolbarViewIcons",
                                         "ToolbarViewText",  "ToolbarViewIconsText", "ToolbarViewSmall"};
    for (const char* name : kItems)
        SetEnabled(name, false);
    if (HasMinimizeBoxTVL())
        SetEnabled("WindowMinimize", true);
    if (HasMaximizeBoxTVL())
        SetEnabled("WindowZoom", true);
    if (HasCloseBoxTVL())
        SetEnabled("FileClose", true);
    for (const char* name : {"ToolbarViewIcons", "ToolbarViewIconsText", "ToolbarViewText", "ToolbarViewSmall"})
        SetChecked(name, false);

    if (WindowToolbarTVL* toolbar = GetToolbarTVL()) {
        if (MenuModelItem* item = Item("ViewHideShowToolbar")) {
            // The text offers the opposite of the current state, matching the toggle in
            // _ViewHideShowToolbar_Action.
            item->SetText(toolbar->Visible() ? QStringLiteral("Hide Toolbar") : QStringLiteral("Show Toolbar"));
            item->SetEnabled(true);
        }
        // The item is made visible here but not hidden again; without a customizable toolbar it
        // just stays disabled from the loop above.
        if (toolbar->IsCustomizable()) {
            if (MenuModelItem* item = Item("ViewCustomizeToolbar")) {
                item->SetVisible(true);
                item->SetEnabled(true);
            }
        }
        for (const char* name : {"ToolbarViewIcons", "ToolbarViewText", "ToolbarViewIconsText", "ToolbarViewSmall"})
            SetEnabled(name, true);
        // Modes 2 and 3 have marks of their own and any other value counts as icons with text,
        // including 1, the value _ToolbarViewIconsText_Action sets.
        switch (toolbar->ViewMode()) {
        case 2: SetChecked("ToolbarViewIcons", true); break;
        case 3: SetChecked("ToolbarViewText", true); break;
        default: SetChecked("ToolbarViewIconsText", true); break;
        }
        if (toolbar->ViewSize() == 2)
            SetChecked("ToolbarViewSmall", true);
    }
    // Called last, so whatever it changes on these items overrides the state set above.
    MenuBarSelected();
}

// Returns the first listed control that is a WindowToolbarTVL, or null when none is. Callers look
// it up afresh each time, so no pointer is kept that could outlive the toolbar.
WindowToolbarTVL* WindowTVL::GetToolbarTVL() const
{
    const QList<QWidget*> controls = ExtensionRectControl::ControlListTVL(this);
    for (QWidget* control : controls) {
        if (auto* toolbar = dynamic_cast<WindowToolbarTVL*>(control))
            return toolbar;
    }
    return nullptr;
}

bool WindowTVL::_WindowMinimize_Action()
{
    MinimizeTVL();
    return true;
}

bool WindowTVL::_WindowZoom_Action()
{
    if (IsMaximizedTVL)
        showNormal();
    else
        MaximizeTVL();
    return true;
}

bool WindowTVL::_FileClose_Action()
{
    // The window may refuse to close, for example while it waits to leave full screen; the handler
    // returns true either way.
    close();
    return true;
}

bool WindowTVL::_ViewHideShowToolbar_Action()
{
    if (WindowToolbarTVL* toolbar = GetToolbarTVL())
        toolbar->SetVisible(!toolbar->Visible());
    return true;
}

bool WindowTVL::_ViewCustomizeToolbar_Action()
{
    if (WindowToolbarTVL* toolbar = GetToolbarTVL())
        toolbar->ShowCustomizationSheet();
    return true;
}

bool WindowTVL::_ToolbarViewIcons_Action()
{
    if (WindowToolbarTVL* toolbar = GetToolbarTVL())
        toolbar->SetViewMode(2);
    return true;
}

bool WindowTVL::_ToolbarViewText_Action()
{
    if (WindowToolbarTVL* toolbar = GetToolbarTVL())
        toolbar->SetViewMode(3);
    return true;
}

bool WindowTVL::_ToolbarViewIconsText_Action()
{
    if (WindowToolbarTVL* toolbar = GetToolbarTVL())
        toolbar->SetViewMode(1);
    return true;
}

bool WindowTVL::_ToolbarViewSmall_Action()
{
    // A size of 2 (small) becomes 1, and any other value becomes 2.
    if (WindowToolbarTVL* toolbar = GetToolbarTVL())
        toolbar->SetViewSize(toolbar->ViewSize() == 2 ? 1 : 2);
    return true;
}
