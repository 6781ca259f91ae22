#pragma once

// Small interfaces through which the window base class and the base container talk
// to controls built elsewhere (the window toolbar, the undo text controls). A
// control takes part by inheriting the interface; the walks find it with
// dynamic_cast.

// The window toolbar as the View menu commands and the geometry preferences see
// it. ViewMode: 0 default, 1 icons and text, 2 icons only, 3 text only.
// ViewSize: 0 default, 1 regular, 2 small.
class WindowToolbarTVL
{
public:
    virtual ~WindowToolbarTVL() = default;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsCustomizable() const = 0;
    virtual void ShowCustomizationSheet() = 0;
    virtual int ViewMode() const = 0;
    virtual void SetViewMode(int mode) = 0;
    virtual int ViewSize() const = 0;
    virtual void SetViewSize(int size) = 0;
};

// A text control with its own undo history (text field, text area, combo box).
class UndoHistoryTVL
{
public:
    virtual ~UndoHistoryTVL() = default;
    // Empties the history and records the current text as its only entry.
    virtual void ResetHistory() = 0;
};

// A control that sets the state of menu items while it has the focus (the Edit
// commands of a text control: Undo only when it has something to undo). The menu
// update asks the focus widget and each widget above it, innermost first, after the
// automatic enabling and before the window's own step.
class MenuModel;
class FocusMenuEnablingTVL
{
public:
    virtual ~FocusMenuEnablingTVL() = default;
    virtual void Event_MenuBarSelected(MenuModel& model) = 0;
};

// A control that can be told to notice a text change it has not reported yet (the
// undo combo box); an undo reset calls it right after ResetHistory.
class ForceCheckTextChangedTVL
{
public:
    virtual ~ForceCheckTextChangedTVL() = default;
    virtual void ForceCheckTextChanged() = 0;
};
