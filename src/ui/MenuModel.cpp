/*
 * Keeps the menus as a tree of named items and runs the command of a chosen one. Changes to items
 * reach the views as signals, held back while the enabling is refreshed. Trigger first refreshes,
 * then checks the item and the menus above it, and Dispatch asks the item itself before the
 * handlers of the focused control, its parents, the front window and the application. Handlers are
 * looked up by item name at each use, so they may be attached before the item exists.
 */
#include "ui/MenuModel.h"

#include "ui/ControlInterfacesTVL.h"
#include "ui/WindowTVL.h"

#include <QApplication>
#include <QMenuBar>
#include <QWidget>

#include <utility>

// ---------------------------------------------------------------------------
// MenuModelItem

MenuModelItem::MenuModelItem(const QString& name, const QString& text, const QKeySequence& shortcut)
    : m_name(name)
    , m_text(text)
    , m_shortcut(shortcut)
{
}

MenuModelItem::~MenuModelItem() = default;

// An item outside a model changes silently. During a refresh each changed item is queued once, at
// the place of its first change, and FlushDeferredChanges reports it later.
void MenuModelItem::NotifyChanged()
{
    if (!m_model)
        return;
    if (m_model->m_refreshDepth > 0) {
        if (!m_model->m_deferredSet.contains(this)) {
            m_model->m_deferredSet.insert(this);
            m_model->m_deferredChanges.append(this);
        }
        return;
    }
    emit m_model->ItemChanged(this);
}

void MenuModelItem::SetName(const QString& name)
{
    m_name = name;
}

void MenuModelItem::SetText(const QString& text)
{
    Update(m_text, text);
}

void MenuModelItem::SetEnabled(bool enabled)
{
    Update(m_enabled, enabled);
}

void MenuModelItem::SetChecked(bool checked)
{
    Update(m_checked, checked);
}

void MenuModelItem::SetVisible(bool visible)
{
    Update(m_visible, visible);
}

// No change is reported, because the flag only matters to the next refresh and is not shown by the
// menus.
void MenuModelItem::SetAutoEnabled(bool autoEnabled)
{
    m_autoEnabled = autoEnabled;
}

void MenuModelItem::SetShortcut(const QKeySequence& shortcut)
{
    Update(m_shortcut, shortcut);
}

void MenuModelItem::SetIcon(const QIcon& icon)
{
    // Icons cannot be compared for equality, so each call reports a change, even with the same
    // icon.
    m_icon = icon;
    NotifyChanged();
}

void MenuModelItem::SetSubmenu(bool submenu)
{
    Update(m_submenu, submenu);
}

MenuModelItem* MenuModelItem::ChildAt(int index) const
{
    return index >= 0 && index < m_children.size() ? m_children.at(index) : nullptr;
}

// Ownership passes from the smart pointer to the Qt parent. The model is set on the whole subtree
// before ItemAdded goes out, so listeners find the child in place with its own children.
MenuModelItem* MenuModelItem::AddChild(std::unique_ptr<MenuModelItem> child, int position)
{
    if (!child)
        return nullptr;
    MenuModelItem* raw = child.release();
    raw->setParent(this);
    raw->m_parentItem = this;
    // With three children, positions 0 to 3 are kept, and -1 or 4 becomes 3, the end.
    if (position < 0 || position > m_children.size())
        position = int(m_children.size());
    m_children.insert(position, raw);
    raw->SetModelRecursive(m_model);
    if (m_model)
        emit m_model->ItemAdded(this, raw, position);
    return raw;
}

MenuModelItem* MenuModelItem::AddChild(const QString& name, const QString& text, const QKeySequence& shortcut)
{
    return AddChild(std::make_unique<MenuModelItem>(name, text, shortcut));
}

MenuModelItem* MenuModelItem::AddSeparator(const QString& name)
{
    MenuModelItem* separator = AddChild(name, QStringLiteral("-"));
    // These are set directly, so no change is reported. The menu views take only visibility from a
    // separator.
    separator->m_enabled = false;
    separator->m_autoEnabled = false;
    return separator;
}

void MenuModelItem::RemoveChild(MenuModelItem* child)
{
    if (!child || !m_children.removeOne(child))
        return;
    // The child leaves the tree first, so later changes to it are no longer reported. It is still
    // alive with its children when ItemRemoved goes out, which the views need to drop the whole
    // subtree. The deferred deletion also lets an item be removed from inside its own command.
    MenuModel* model = m_model;
    child->m_parentItem = nullptr;
    child->SetModelRecursive(nullptr);
    child->setParent(nullptr);
    if (model)
        emit model->ItemRemoved(this, child);
    child->deleteLater();
}

// Searches depth first and gives the first match, so of two items with the same name the earlier
// one wins. An empty name finds nothing.
MenuModelItem* MenuModelItem::Find(const QString& name)
{
    if (m_name == name && !name.isEmpty())
        return this;
    for (MenuModelItem* child : std::as_const(m_children)) {
        if (MenuModelItem* found = child->Find(name))
            return found;
    }
    return nullptr;
}

void MenuModelItem::SetModelRecursive(MenuModel* model)
{
    m_model = model;
    for (MenuModelItem* child : std::as_const(m_children))
        child->SetModelRecursive(model);
}

// ---------------------------------------------------------------------------
// MenuModel

MenuModel::MenuModel()
    : m_root(std::make_unique<MenuModelItem>())
{
    m_root->SetModelRecursive(this);
}

MenuModel::~MenuModel()
{
    // The items must not report to a model that is going away.
    m_root->SetModelRecursive(nullptr);
}

MenuModel& MenuModel::Main()
{
    static MenuModel* model = new MenuModel; // lives for the whole run
    return *model;
}

MenuModelItem* MenuModel::Find(const QString& name) const
{
    return m_root->Find(name);
}

void MenuModel::SetItemEnabled(const QString& name, bool enabled) const
{
    if (MenuModelItem* item = Find(name))
        item->SetEnabled(enabled);
}

MenuModelItem* MenuModel::AddMenu(const QString& name, const QString& text)
{
    return m_root->AddChild(name, text);
}

void MenuModel::Clear()
{
    // Works on a copy, because RemoveChild takes items out of the list being walked.
    const QList<MenuModelItem*> children = m_root->Children();
    for (MenuModelItem* child : children)
        m_root->RemoveChild(child);
    // AttachHandler connects an owner that is not in the map, so a connection left behind here
    // would be doubled when the same owner attaches again. Handlers and hooks go with the items
    // and must be attached anew after a Clear.
    for (auto it = m_ownerHandlers.cbegin(); it != m_ownerHandlers.cend(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
    m_ownerHandlers.clear();
    m_appHandlers.clear();
    m_refreshHooks.clear();
    emit ModelReset();
}

void MenuModel::AttachHandler(QObject* owner, const QString& itemName, Handler handler)
{
    if (!owner || !handler)
        return;
    // One connection serves all handlers of an owner. It drops them when the owner is destroyed
    // and uses the pointer only as a key, since the object is already being taken down. A second
    // handler for the same owner and name replaces the first.
    if (!m_ownerHandlers.contains(owner)) {
        connect(owner, &QObject::destroyed, this, [this, owner] { m_ownerHandlers.remove(owner); });
    }
    m_ownerHandlers[owner].insert(itemName, std::move(handler));
}

void MenuModel::DetachHandlers(QObject* owner)
{
    if (m_ownerHandlers.remove(owner))
        disconnect(owner, nullptr, this, nullptr);
}

void MenuModel::AttachAppHandler(const QString& itemName, Handler handler)
{
    if (handler)
        m_appHandlers.insert(itemName, std::move(handler));
}

void MenuModel::DetachAppHandler(const QString& itemName)
{
    m_appHandlers.remove(itemName);
}

// Lists the handlers from the innermost place outwards: for a focused field in a panel, the field,
// the panel, the window and then the application. The walk stops below the front window, which is
// collected once afterwards, even when nothing has the focus. The list holds copies, so a handler
// may detach itself or others while Dispatch goes through it.
QList<MenuModel::Handler> MenuModel::HandlersFor(const MenuModelItem* item, QWidget* frontWindow) const
{
    QList<Handler> handlers;
    if (!item || item->Name().isEmpty())
        return handlers;
    auto collect = [&](QObject* owner) {
        const auto owned = m_ownerHandlers.constFind(owner);
        if (owned == m_ownerHandlers.cend())
            return;
        const auto handler = owned->constFind(item->Name());
        if (handler != owned->cend())
            handlers.append(*handler);
    };
    if (frontWindow) {
        for (QWidget* w = FocusedControl(frontWindow); w && w != frontWindow; w = w->parentWidget())
            collect(w);
        collect(frontWindow);
    }
    const auto app = m_appHandlers.constFind(item->Name());
    if (app != m_appHandlers.cend())
        handlers.append(*app);
    return handlers;
}

QWidget* MenuModel::FocusedControl(QWidget* frontWindow) const
{
    QWidget* focused = frontWindow->focusWidget();
    // The menu opened from a menu bar that holds the keyboard focus (Alt, then a
    // menu's letter) serves the control that gets the focus back, as a menu opened
    // by mouse does.
    if (focused && focused == m_focusedMenuBar && m_menuBarFocusLender
        && m_menuBarFocusLender->window() == frontWindow)
        return m_menuBarFocusLender;
    return focused;
}

void MenuModel::WatchMenuBarFocus()
{
    // The stored connection also marks that the watch is running, so creating more menu bars does
    // not add another. Without an application nothing is stored and a later call can still start
    // it.
    if (m_focusWatch || !qApp)
        return;
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (auto* bar = qobject_cast<QMenuBar*>(now)) {
            m_focusedMenuBar = bar;
            m_menuBarFocusLender = old;
        } else {
            // Once the focus is anywhere but on a menu bar, the remembered control no longer
            // applies and FocusedControl goes by the window's own focus.
            m_focusedMenuBar = nullptr;
            m_menuBarFocusLender = nullptr;
        }
    });
}

bool MenuModel::HasHandlerFor(const MenuModelItem* item, QWidget* frontWindow) const
{
    return item && (item->HasOwnHandler() || !HandlersFor(item, frontWindow).isEmpty());
}

void MenuModel::AddRefreshHook(RefreshHook hook)
{
    if (hook)
        m_refreshHooks.push_back(std::move(hook));
}

void MenuModel::RefreshEnabling(QWidget* frontWindow)
{
    // The menus show only the outcome: an item switched off here and on again by a
    // hook reaches the menu bars once, so an open submenu does not flicker or close.
    struct Batch {
        MenuModel& model;
        // Counts nested refreshes, since a hook may start another one. Only the outermost,
        // bringing the count from 1 back to 0, reports the changes.
        explicit Batch(MenuModel& m) : model(m) { ++model.m_refreshDepth; }
        ~Batch()
        {
            if (--model.m_refreshDepth == 0)
                model.FlushDeferredChanges();
        }
    } batch(*this);
    // Nothing keeps its state from the last update: an automatic item follows its
    // handlers, every other one stays off unless a hook, the window or the item
    // itself switches it on. Check marks go the same way, so a mark set for one
    // front window (Full Screen of the game window) never shows over another.
    std::function<void(MenuModelItem*)> reset = [&](MenuModelItem* item) {
        for (MenuModelItem* child : item->Children()) {
            if (child->IsSeparator())
                continue;
            if (!child->KeepsCheckMark())
                child->SetChecked(false);
            // A submenu's own state is left for enableSubmenus at the end, because hooks and
            // windows may still switch its items.
            if (child->IsSubmenu())
                reset(child);
            else if (child->AutoEnabled())
                child->SetEnabled(HasHandlerFor(child, frontWindow));
            else
                child->SetEnabled(false);
            child->Event_MenuBarSelected();
        }
    };
    reset(m_root.get());
    // A hook may add hooks or clear the model while it runs, which would invalidate a walk over
    // the live list.
    const std::vector<RefreshHook> hooks = m_refreshHooks;
    for (const RefreshHook& hook : hooks)
        hook(frontWindow);
    // Later steps have the last word: the focused control may overrule the hooks, its parents may
    // overrule the control, and the window may overrule them all.
    if (frontWindow) {
        for (QWidget* w = FocusedControl(frontWindow); w && w != frontWindow; w = w->parentWidget()) {
            if (auto* control = dynamic_cast<FocusMenuEnablingTVL*>(w))
                control->Event_MenuBarSelected(*this);
        }
    }
    if (auto* window = qobject_cast<WindowTVL*>(frontWindow))
        window->Event_MenuBarSelected();
    // A submenu opens when one of its items can be chosen; the top-level menus
    // always open.
    std::function<bool(MenuModelItem*)> enableSubmenus = [&](MenuModelItem* item) {
        // Nested submenus are settled first and then count as items themselves. A submenu that
        // holds only another submenu with nothing to choose is therefore switched off too.
        bool any = false;
        for (MenuModelItem* child : item->Children()) {
            if (child->IsSubmenu())
                child->SetEnabled(enableSubmenus(child));
            if (child->Visible() && child->Enabled() && !child->IsSeparator())
                any = true;
        }
        return any;
    };
    for (MenuModelItem* menu : m_root->Children())
        enableSubmenus(menu);
}

void MenuModel::FlushDeferredChanges()
{
    // The list is emptied before anything is emitted, so a listener that starts a new refresh
    // fills and flushes a list of its own.
    const QList<QPointer<MenuModelItem>> changed = std::exchange(m_deferredChanges, {});
    m_deferredSet.clear();
    for (const QPointer<MenuModelItem>& item : changed) {
        // An item may have been deleted or taken out of the model since it was queued; it is then
        // passed over, as its removal was reported by ItemRemoved.
        if (item && item->Model() == this)
            emit ItemChanged(item);
    }
}

// The first to return true ends the search. A handler that returns false passes the command on, so
// a control can decline and leave it to its window or the application.
bool MenuModel::Dispatch(MenuModelItem* item, QWidget* frontWindow)
{
    if (!item)
        return false;
    if (item->Event_MenuItemSelected())
        return true;
    const QList<Handler> handlers = HandlersFor(item, frontWindow);
    for (const Handler& handler : handlers) {
        if (handler())
            return true;
    }
    return false;
}

bool MenuModel::Trigger(MenuModelItem* item, QWidget* frontWindow)
{
    // The refresh runs hooks and window code that may delete the item or the window, so both are
    // held by guarded pointers and the item is tested again afterwards.
    QPointer<MenuModelItem> guard(item);
    QPointer<QWidget> window(frontWindow);
    if (!guard)
        return false;
    RefreshEnabling(window);
    if (!guard || guard->Model() != this)
        return false;
    // Each menu above the item must be enabled and visible too, so a shortcut cannot run a command
    // from a hidden or disabled menu. The root is left out, as it is not a menu itself.
    for (MenuModelItem* it = guard; it && it != m_root.get(); it = it->ParentItem()) {
        if (!it->Enabled() || !it->Visible())
            return false;
    }
    return Dispatch(guard, window);
}

bool MenuModel::Trigger(const QString& itemName, QWidget* frontWindow)
{
    // An unknown name gives a null item, for which the other Trigger returns false without
    // refreshing.
    return Trigger(Find(itemName), frontWindow);
}

QWidget* MenuModel::FrontWindow()
{
    // Null while no window of the program is active; a command triggered with that reaches only
    // the item itself and the application's handlers.
    QWidget* active = QApplication::activeWindow();
    return active ? active->window() : nullptr;
}
