// The per-window views of the menu model: a QMenuBar that mirrors the model, and
// the shortcut actions that route key presses into the model.
#include "ui/MenuModel.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace {

// "Copy" with Ctrl+C becomes "Copy", a tab and the shortcut's native text. If this action held the
// shortcut as well, Qt would find two owners for one key in the window and treat the press as
// ambiguous.
QString ActionText(const MenuModelItem* item)
{
    if (item->Shortcut().isEmpty())
        return item->Text();
    // The menu shows the shortcut after the tab; the router, not the action, owns it.
    return item->Text() + QLatin1Char('\t') + item->Shortcut().toString(QKeySequence::NativeText);
}

// A direct child of the root is a menu even when the item itself does not count as a submenu.
bool IsMenu(const MenuModelItem* item, const MenuModelItem* root)
{
    return item->ParentItem() == root || item->IsSubmenu();
}

// Keeps one action for each model item shown in the bar. State flows from the model to the
// actions; a triggered action only reports back to the model. The menu bar is its parent, so the
// binding and its connections end with the bar.
class MenuBarBinding : public QObject
{
public:
    MenuBarBinding(MenuModel& model, QMenuBar* bar, QWidget* window)
        : QObject(bar)
        , m_model(model)
        , m_bar(bar)
        , m_window(window)
    {
        connect(&model, &MenuModel::ItemChanged, this, &MenuBarBinding::OnChanged);
        connect(&model, &MenuModel::ItemAdded, this, &MenuBarBinding::OnAdded);
        connect(&model, &MenuModel::ItemRemoved, this, &MenuBarBinding::OnRemoved);
        connect(&model, &MenuModel::ModelReset, this, &MenuBarBinding::Rebuild);
        Rebuild();
    }

private:
    void Rebuild()
    {
        for (QAction* action : std::as_const(m_actions))
            DeleteAction(action);
        m_actions.clear();
        m_bar->clear();
        const MenuModelItem* root = m_model.Root();
        for (MenuModelItem* child : root->Children())
            AddItem(child, m_bar, nullptr);
    }

    // A menu owns its menu action, so deleting the menu takes the action with it. Deletion is
    // deferred because a command may change the model while its own action is still emitting
    // triggered.
    void DeleteAction(QAction* action)
    {
        if (QMenu* menu = action->menu())
            menu->deleteLater();
        else
            action->deleteLater();
    }

    void AddItem(MenuModelItem* item, QWidget* container, QAction* before)
    {
        QAction* action = nullptr;
        if (IsMenu(item, m_model.Root())) {
            auto* menu = new QMenu(item->Text(), container);
            QPointer<QWidget> window(m_window);
            // The enabling is worked out just before the menu shows, for the window this bar
            // belongs to. The guarded pointer turns null if that window goes first.
            connect(menu, &QMenu::aboutToShow, this, [this, window] { m_model.RefreshEnabling(window); });
            action = menu->menuAction();
            m_actions.insert(item, action);
            for (MenuModelItem* child : item->Children())
                AddItem(child, menu, nullptr);
        } else {
            action = new QAction(container);
            if (item->IsSeparator()) {
                action->setSeparator(true);
            } else {
                QPointer<MenuModelItem> guard(item);
                QPointer<QWidget> window(m_window);
                // The command may remove its item or rebuild the menus, so the guard is tested
                // again afterwards. The lookup then tells whether this action still stands for the
                // item; a replaced action is left alone.
                connect(action, &QAction::triggered, this, [this, guard, window, action] {
                    if (guard)
                        m_model.Trigger(guard, window);
                    // Qt flips a checkable action by itself; the model decides.
                    if (guard && m_actions.value(guard) == action)
                        Apply(guard, action);
                });
            }
            m_actions.insert(item, action);
        }
        Apply(item, action);
        container->insertAction(before, action);
    }

    void Apply(const MenuModelItem* item, QAction* action)
    {
        action->setVisible(item->Visible());
        if (item->IsSeparator())
            return;
        action->setText(action->menu() ? item->Text() : ActionText(item));
        action->setEnabled(item->Enabled());
        // An item without a mark is not checkable at all, so it shows as a plain command and not
        // with an empty box.
        action->setCheckable(item->Checked());
        action->setChecked(item->Checked());
        action->setIcon(item->Icon());
    }

    // Gives null both for a parent that is shown as a plain command and for one that is not shown.
    // OnAdded tells the two apart by looking in m_actions.
    QWidget* ContainerOf(MenuModelItem* parent) const
    {
        if (parent == m_model.Root())
            return m_bar;
        QAction* action = m_actions.value(parent);
        return action ? action->menu() : nullptr;
    }

    // Finds the nearest later sibling that already has an action. With A and C shown and B added
    // at position 1, this gives C's action, so B lands between them. Null makes insertAction
    // append.
    QAction* ActionBefore(MenuModelItem* parent, int position) const
    {
        for (int i = position + 1; i < parent->ChildCount(); ++i) {
            if (QAction* next = m_actions.value(parent->ChildAt(i)))
                return next;
        }
        return nullptr;
    }

    void OnChanged(MenuModelItem* item)
    {
        QAction* action = m_actions.value(item);
        if (!action)
            return;
        // An action with a menu must stand for a menu item and one without for a command. When the
        // two disagree, updating the action is not enough and it has to be built anew.
        if (bool(action->menu()) != IsMenu(item, m_model.Root()))
            Replace(item);
        else
            Apply(item, action);
    }

    // Rebuilds an item whose kind changed (a command that became a submenu).
    void Replace(MenuModelItem* item)
    {
        MenuModelItem* parent = item->ParentItem();
        if (!parent)
            return;
        // The old action must go first, because AddItem overwrites the map entry and the old one
        // could then no longer be found. The place is worked out from the later siblings, so the
        // item returns to where it was.
        RemoveSubtree(item);
        if (QWidget* container = ContainerOf(parent))
            AddItem(item, container, ActionBefore(parent, parent->IndexOfChild(item)));
    }

    void OnAdded(MenuModelItem* parent, MenuModelItem* child, int position)
    {
        QWidget* container = ContainerOf(parent);
        if (!container && m_actions.contains(parent)) {
            // A command that now has children becomes a submenu.
            Replace(parent);
            // Once the parent counts as a menu, Replace adds all its children, this one included.
            // Going on would show it twice.
            return;
        }
        if (container)
            AddItem(child, container, ActionBefore(parent, position));
    }

    // Works from the leaves up and relies on the removed item still having its children, which
    // holds because the model deletes it only later.
    void RemoveSubtree(MenuModelItem* item)
    {
        for (MenuModelItem* child : item->Children())
            RemoveSubtree(child);
        if (QAction* action = m_actions.take(item)) {
            // The action is taken off its widgets at once. Its deletion is deferred, so it would
            // otherwise stay on show until the event loop runs again.
            const QList<QObject*> holders = action->associatedObjects();
            for (QObject* holder : holders) {
                if (auto* widget = qobject_cast<QWidget*>(holder))
                    widget->removeAction(action);
            }
            DeleteAction(action);
        }
    }

    void OnRemoved(MenuModelItem* parent, MenuModelItem* child)
    {
        Q_UNUSED(parent);
        RemoveSubtree(child);
    }

    MenuModel& m_model;
    QMenuBar* m_bar;
    QPointer<QWidget> m_window;
    // The keys are plain pointers, so an item must leave this map while ItemRemoved is being
    // handled, before the model deletes it.
    QHash<MenuModelItem*, QAction*> m_actions;
};

// One window-wide action per shortcut of the model. A key press that no focused
// control claims (Qt's shortcut override) runs the item through the model, which
// refreshes the enabling first.
class ShortcutRouter : public QObject
{
public:
    ShortcutRouter(MenuModel& model, QWidget* window)
        : QObject(window)
        , m_model(model)
        , m_window(window)
    {
        connect(&model, &MenuModel::ItemChanged, this, &ShortcutRouter::Update);
        connect(&model, &MenuModel::ItemAdded, this,
                [this](MenuModelItem*, MenuModelItem* child, int) { AddSubtree(child); });
        connect(&model, &MenuModel::ItemRemoved, this,
                [this](MenuModelItem*, MenuModelItem* child) { RemoveSubtree(child); });
        connect(&model, &MenuModel::ModelReset, this, &ShortcutRouter::Rebuild);
        Rebuild();
    }

private:
    void Rebuild()
    {
        // The keys are copied because Drop changes the map. Drop uses an item only as a key and
        // never reads it, so items that are already deleted do no harm here.
        const QList<MenuModelItem*> items = m_actions.keys();
        for (MenuModelItem* item : items)
            Drop(item);
        AddSubtree(m_model.Root());
    }

    void AddSubtree(MenuModelItem* item)
    {
        Update(item);
        for (MenuModelItem* child : item->Children())
            AddSubtree(child);
    }

    void RemoveSubtree(MenuModelItem* item)
    {
        for (MenuModelItem* child : item->Children())
            RemoveSubtree(child);
        Drop(item);
    }

    void Drop(MenuModelItem* item)
    {
        if (QAction* action = m_actions.take(item)) {
            m_window->removeAction(action);
            action->deleteLater();
        }
    }

    // Brings the action in line with the item's shortcut: no shortcut removes the action, a first
    // one creates it, and a changed one is set on the same action.
    void Update(MenuModelItem* item)
    {
        QAction* action = m_actions.value(item);
        if (item->Shortcut().isEmpty()) {
            if (action)
                Drop(item);
            return;
        }
        if (!action) {
            action = new QAction(this);
            // The shortcut fires only while its own window is active, so several windows can each
            // have a router for the same model and pass themselves as the front window.
            action->setShortcutContext(Qt::WindowShortcut);
            QPointer<MenuModelItem> guard(item);
            // The action is never disabled along with its item. Whether the item may run is
            // decided in Trigger at the moment of the key press.
            connect(action, &QAction::triggered, this, [this, guard] {
                if (guard)
                    m_model.Trigger(guard, m_window);
            });
            m_window->addAction(action);
            m_actions.insert(item, action);
        }
        // Update runs for a change of any kind, such as a new text or enabling, so an unchanged
        // shortcut is not registered again.
        if (action->shortcut() != item->Shortcut())
            action->setShortcut(item->Shortcut());
    }

    MenuModel& m_model;
    QWidget* m_window;
    QHash<MenuModelItem*, QAction*> m_actions;
};

} // namespace

QMenuBar* MenuModel::CreateMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    // The bar is the binding's parent and deletes it, so no pointer is kept.
    new MenuBarBinding(*this, bar, window);
    WatchMenuBarFocus();
    return bar;
}

void MenuModel::InstallShortcutRouter(QWidget* window)
{
    if (window)
        new ShortcutRouter(*this, window);
}
