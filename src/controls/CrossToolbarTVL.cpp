/*
 * Keeps two lists in step, the owner's records in xItems and the native items inside xMacToolbar,
 * tied together by their identifiers. CreateToolbar fills both; a click comes back through
 * ButtonPressed as a name, is looked up among the records and leaves as a signal carrying the
 * record. The setters for caption, icon, enabled and pushed state change the native items and
 * leave the records as they were, while highlighting writes to the records and redraws the items
 * from them. xMacToolbar is a guarded pointer that turns null when the toolbar is destroyed, so it
 * is tested before use.
 */
#include "controls/CrossToolbarTVL.h"

#include "base/DebugLog.h"
#include "controls/EventQueryTVL.h"
#include "controls/FWToolbarTVL.h"
#include "controls/NSToolbarTVL.h"

#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

namespace {

bool SameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

CrossToolbarTVL::CrossToolbarTVL(QWidget* parent)
    : QWidget(parent)
    , PopUpMenu([](QMenu& menu) { return menu.exec(QCursor::pos()); })
{
    setObjectName(QStringLiteral("xToolbar"));
    // A control without a place of its own: what shows is the window's toolbar.
    setFixedSize(0, 0);
    // An explicitly hidden child is not shown along with its parent, so this control gets no show
    // event of its own. The filter on the window supplies the moment of the first show instead.
    hide();
    if (parent)
        window()->installEventFilter(this);
}

CrossToolbarTVL::~CrossToolbarTVL()
{
    // The main window owns the toolbar once it is added, so it would outlive this control. If the
    // window has already destroyed it, the pointer is null and the delete does nothing.
    delete xMacToolbar.data();
}

bool CrossToolbarTVL::eventFilter(QObject* watched, QEvent* event)
{
    // The show is only observed: the base class's answer is returned, so the window still handles
    // the event itself.
    if (event->type() == QEvent::Show && watched == window())
        EnsureOpened();
    return QWidget::eventFilter(watched, event);
}

void CrossToolbarTVL::EnsureOpened()
{
    if (m_opened)
        return;
    // Set before the signals, so a handler that calls EnsureOpened again returns at once, as do
    // later shows of the window.
    m_opened = true;
    emit Opening();
    emit RequestToolbarDetails();
}

void CrossToolbarTVL::Close()
{
    // Raised while the toolbar and the records still exist, so a handler can read their last
    // state.
    emit Closing();
    delete xMacToolbar.data();
    // Deferred because Close may be called from a slot of one of this control's own signals.
    deleteLater();
}

void CrossToolbarTVL::CreateToolbar(FWToolbarTVL* winToolbar, const QString& identifier, bool allowCustomization,
                                    bool autosave, int displayMode, int sizeMode, bool visible,
                                    const QList<CrossToolbarItemPtr>& items)
{
    // Done before the window is checked, so the framework toolbar goes away even when no new one
    // can be built.
    if (winToolbar) {
        winToolbar->hide();
        winToolbar->deleteLater();
    }
    auto* mainWindow = qobject_cast<QMainWindow*>(window());
    if (!mainWindow) {
        // On this path an earlier toolbar and its records stay as they were.
        CoreBasicUI::DebugLogTVL(QStringLiteral("CrossToolbarTVL.CreateToolbar: the control is not on a window"));
        return;
    }
    // A second toolbar replaces the first with its own records: appending would
    // leave the old records in front of the new ones.
    if (xMacToolbar) {
        mainWindow->removeToolBar(xMacToolbar);
        delete xMacToolbar.data();
    }
    xItems.clear();

    auto* toolbar = new NSToolbarTVL(identifier);
    xMacToolbar = toolbar;
    toolbar->AllowsUserCustomization = allowCustomization;
    toolbar->AutosavesConfiguration = autosave;
    toolbar->SetDisplayMode(displayMode);
    toolbar->SetSizeMode(sizeMode);
    // The fraction is cut off, not rounded: a ratio of 1.75 gives 1 and 2.5 gives 2.
    Scaling = int(mainWindow->devicePixelRatioF());
    for (const CrossToolbarItemPtr& item : items) {
        // Null records are dropped here, which lets the loops over xItems dereference each entry
        // without a test.
        if (!item)
            continue;
        toolbar->AddItemTVL(*this, *item);
        xItems.append(item);
    }
    mainWindow->addToolBar(Qt::TopToolBarArea, toolbar);
    toolbar->setVisible(visible);
}

void CrossToolbarTVL::ButtonPressed(const QString& name)
{
    // The shared pointer keeps the record alive through the emission, even if a handler clears
    // xItems.
    const CrossToolbarItemPtr item = GetToolbarItemCross(name);
    if (!item)
        return;
    if (item->Style != CrossToolbarItemTVL::StyleDropDownMenu) {
        emit Action(item);
        return;
    }
    QMenu menu(this);
    emit CreateMenuForItem(item, &menu);
    // A menu the owner left empty is not popped up, and no signal follows.
    if (menu.isEmpty())
        return;
    // An action created by the menu dies with it when this function returns, so handlers must use
    // the chosen entry during the signal and not keep the pointer.
    if (QAction* chosen = PopUpMenu(menu))
        emit MenuItemSelectedEvent(item, chosen);
}

void CrossToolbarTVL::MenuItemSelected(const FWToolbarButtonTVL& toolbarItem, QAction* menuItem)
{
    if (!xWinToolbar)
        return;
    if (const CrossToolbarItemPtr item = GetToolbarItemCross(toolbarItem.Name))
        emit MenuItemSelectedEvent(item, menuItem);
}

// The first match wins, so among separators sharing an empty identifier only the first can be
// reached.
CrossToolbarItemPtr CrossToolbarTVL::GetToolbarItemCross(const QString& name) const
{
    for (const CrossToolbarItemPtr& item : xItems) {
        if (SameName(item->Identifier, name))
            return item;
    }
    return nullptr;
}

NSToolbarItemTVL* CrossToolbarTVL::GetToolbarItemMac(const QString& name) const
{
    return xMacToolbar ? xMacToolbar->ItemForItemIdentifier(name) : nullptr;
}

void CrossToolbarTVL::SetButtonEnabled(const QString& name, bool enabled)
{
    if (!xMacToolbar)
        return;
    // There is no early exit: items that share the name are changed together.
    for (NSToolbarItemTVL* item : std::as_const(xMacToolbar->xItems)) {
        if (SameName(item->ItemIdentifier(), name))
            item->setEnabled(enabled);
    }
}

void CrossToolbarTVL::SetButtonPushed(const QString& name, bool pushed)
{
    if (!xMacToolbar)
        return;
    // Releasing a name clears the selection only if that very item is selected: with A selected,
    // releasing B leaves A pushed. Pushing B simply moves the selection from A to B.
    const QString selected = xMacToolbar->SelectedItemIdentifier();
    if (!pushed && !selected.isEmpty() && SameName(selected, name))
        xMacToolbar->SetSelectedItemIdentifier(QString());
    else if (pushed)
        xMacToolbar->SetSelectedItemIdentifier(name);
}

bool CrossToolbarTVL::GetButtonPushed(const QString& name) const
{
    if (!xMacToolbar)
        return false;
    // Only a toggle shows pushed: a push button set as pushed is not.
    const QString selected = xMacToolbar->SelectedItemIdentifier();
    // An empty selection means nothing is pushed and is not looked up, since separators may carry
    // an empty identifier.
    const NSToolbarItemTVL* item = selected.isEmpty() ? nullptr : xMacToolbar->ItemForItemIdentifier(selected);
    return item && item->IsToggleButton && SameName(selected, name);
}

void CrossToolbarTVL::SetButtonCaption(const QString& name, const QString& caption)
{
    if (!xMacToolbar)
        return;
    for (NSToolbarItemTVL* item : std::as_const(xMacToolbar->xItems)) {
        if (SameName(item->ItemIdentifier(), name) && !SameName(item->Label(), caption)) {
            item->SetLabel(caption);
            item->PaletteLabel = caption;
        }
    }
}

QString CrossToolbarTVL::GetButtonCaption(const QString& name) const
{
    const NSToolbarItemTVL* item = GetToolbarItemMac(name);
    return item ? item->Label() : QString();
}

void CrossToolbarTVL::SetButtonHighlighted(const QString& name, bool highlighted)
{
    Q_UNUSED(highlighted);
    // The records must be updated before the loop below, because the images are made from them.
    for (const CrossToolbarItemPtr& item : std::as_const(xItems))
        item->Highlighted = SameName(item->Identifier, name);
    if (!xMacToolbar)
        return;
    for (NSToolbarItemTVL* native : std::as_const(xMacToolbar->xItems)) {
        if (const CrossToolbarItemPtr item = GetToolbarItemCross(native->ItemIdentifier()))
            native->SetImage(NSToolbarTVL::CreateImageTVL(Scaling, *item));
    }
}

void CrossToolbarTVL::SetButtonIcon(const QString& name, const std::optional<PictureTVL>& picture)
{
    if (!xMacToolbar)
        return;
    for (NSToolbarItemTVL* item : std::as_const(xMacToolbar->xItems)) {
        if (!SameName(item->ItemIdentifier(), name))
            continue;
        // No picture means an empty icon, not an unchanged one.
        if (!picture) {
            item->SetImage(QIcon());
            continue;
        }
        // A Scaling of 1 takes Pic with factor 1; a Scaling of 2 takes Pic2x with factor 2, so
        // both are drawn at the same logical size.
        const bool use2x = Scaling == 2;
        item->SetImage(ToolbarIconTVL(use2x ? picture->Pic2x : picture->Pic, use2x ? 2 : 1, item->IconIsTemplate));
    }
}

void CrossToolbarTVL::SetButtonBordred(const QString& name, bool bordered)
{
    if (!xMacToolbar)
        return;
    for (NSToolbarItemTVL* item : std::as_const(xMacToolbar->xItems)) {
        if (!SameName(item->ItemIdentifier(), name))
            continue;
        // Separators and other items without a tool button give null here and are passed over.
        // Auto-raise draws the frame only under the mouse, hence the inverted flag.
        if (auto* button = qobject_cast<QToolButton*>(xMacToolbar->widgetForAction(item)))
            button->setAutoRaise(!bordered);
    }
}

bool CrossToolbarTVL::Visible() const
{
    // Tests isHidden because isVisible would also be false while the window itself is not yet
    // shown.
    return xMacToolbar && !xMacToolbar->isHidden();
}

void CrossToolbarTVL::SetVisible(bool visible)
{
    if (xMacToolbar)
        xMacToolbar->setVisible(visible);
}

bool CrossToolbarTVL::IsCustomizable() const
{
    return false;
}

void CrossToolbarTVL::ShowCustomizationSheet()
{
}

int CrossToolbarTVL::ViewMode() const
{
    return xMacToolbar ? xMacToolbar->DisplayMode() : 0;
}

void CrossToolbarTVL::SetViewMode(int mode)
{
    if (xMacToolbar)
        xMacToolbar->SetDisplayMode(mode);
}

int CrossToolbarTVL::ViewSize() const
{
    return xMacToolbar ? xMacToolbar->SizeMode() : 0;
}

void CrossToolbarTVL::SetViewSize(int size)
{
    if (xMacToolbar)
        xMacToolbar->SetSizeMode(size);
}

bool CrossToolbarTVL::IsEventImplemented(const QString& eventName) const
{
    const QMetaMethod signal = EventQueryTVL::SignalOfEvent(*this, eventName,
                                                            {{"Action"},
                                                             {"MenuItemSelected", "MenuItemSelectedEvent"},
                                                             {"RequestToolbarDetails"},
                                                             {"Opening"},
                                                             {"CreateMenuForItem"},
                                                             {"Closing"}});
    // Validity is tested first, so a name without a signal answers false and isSignalConnected is
    // not asked about it.
    return signal.isValid() && isSignalConnected(signal);
}
