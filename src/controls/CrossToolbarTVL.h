#pragma once

#include "controls/CrossToolbarItemTVL.h"
#include "ui/ControlInterfacesTVL.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class FWToolbarTVL;
class NSToolbarTVL;
class NSToolbarItemTVL;
class QMenu;

// The window toolbar as the program sees it: an invisible control on a window that
// builds the window's toolbar from item records, keeps the records, turns a click
// into Action with the clicked record, and changes items by name. Before
// CreateToolbar there is no toolbar: the by-name operations do nothing and the
// getters answer False, 0, empty or nullptr.
class CrossToolbarTVL : public QWidget, public ButtonInterfaceTVL, public WindowToolbarTVL
{
    Q_OBJECT
public:
    explicit CrossToolbarTVL(QWidget* parent = nullptr);
    ~CrossToolbarTVL() override;

    // The framework toolbar back end; nothing here assigns it.
    QPointer<FWToolbarTVL> xWinToolbar;
    QPointer<NSToolbarTVL> xMacToolbar;
    QList<CrossToolbarItemPtr> xItems;
    // The window's scale factor as a whole number; picks 1x or 2x pictures.
    int Scaling = 0;

    // Raises Opening, then RequestToolbarDetails (once; also on the window's first show).
    void EnsureOpened();
    // Removes the control from its window after raising Closing.
    void Close();

    // Closes the framework toolbar, builds the window toolbar from the records and
    // puts it on the control's window (a QMainWindow). A second call replaces the
    // toolbar and its records.
    void CreateToolbar(FWToolbarTVL* winToolbar, const QString& identifier, bool allowCustomization,
                       bool autosave, int displayMode, int sizeMode, bool visible,
                       const QList<CrossToolbarItemPtr>& items);

    void ButtonPressed(const QString& name) override;
    void MenuItemSelected(const FWToolbarButtonTVL& toolbarItem, QAction* menuItem) override;

    // Names are compared ignoring case.
    CrossToolbarItemPtr GetToolbarItemCross(const QString& name) const;
    NSToolbarItemTVL* GetToolbarItemMac(const QString& name) const;
    void SetButtonEnabled(const QString& name, bool enabled);
    // The toolbar has at most one pushed (selected) toggle; a push button set as
    // pushed shows nothing pushed and does not answer True.
    void SetButtonPushed(const QString& name, bool pushed);
    bool GetButtonPushed(const QString& name) const;
    void SetButtonCaption(const QString& name, const QString& caption);
    QString GetButtonCaption(const QString& name) const;
    // Highlights exactly the records of that name (the flag is not looked at) and
    // redraws every item's image from its record.
    void SetButtonHighlighted(const QString& name, bool highlighted);
    void SetButtonIcon(const QString& name, const std::optional<PictureTVL>& picture);
    void SetButtonBordred(const QString& name, bool bordered);

    bool Visible() const override;
    void SetVisible(bool visible) override;
    // Qt toolbars have no customisation palette.
    bool IsCustomizable() const override;
    void ShowCustomizationSheet() override;
    int ViewMode() const override;
    void SetViewMode(int mode) override;
    int ViewSize() const override;
    void SetViewSize(int size) override;

    // Whether the owner handles the named event (letter case ignored): something is
    // connected to its signal. MenuItemSelected is the signal MenuItemSelectedEvent.
    bool IsEventImplemented(const QString& eventName) const;

    // Shows a drop-down button's menu and returns the chosen entry (nullptr: none).
    // Tests replace it.
    std::function<QAction*(QMenu&)> PopUpMenu;

signals:
    void Action(const CrossToolbarItemPtr& item);
    void MenuItemSelectedEvent(const CrossToolbarItemPtr& item, QAction* menuItem);
    void RequestToolbarDetails();
    void Opening();
    // The owner fills the menu of a drop-down button before it pops up.
    void CreateMenuForItem(const CrossToolbarItemPtr& item, QMenu* menu);
    void Closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_opened = false;
};
