#pragma once

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QMenuBar;
class QWidget;
class MenuModel;

// One item of the application's menu model: a top-level menu, a submenu, a command
// or a separator (text "-"). Items are found by name; their state is shared by
// every window's menu bar, which follows each change at once.
class MenuModelItem : public QObject
{
    Q_OBJECT
public:
    explicit MenuModelItem(const QString& name = {}, const QString& text = {},
                           const QKeySequence& shortcut = {});
    ~MenuModelItem() override;

    QString Name() const { return m_name; }
    void SetName(const QString& name);
    // Caption; "&" marks the mnemonic and "&&" is a literal ampersand.
    QString Text() const { return m_text; }
    void SetText(const QString& text);
    bool IsSeparator() const { return m_text == QLatin1String("-"); }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // The check mark. Each menu update takes it away first, as it decides
    // enabling afresh, and the update's owner of the item sets it from the
    // state; an item that keeps its mark between updates says so.
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);
    bool KeepsCheckMark() const { return m_keepsCheckMark; }
    void SetKeepsCheckMark(bool keeps) { m_keepsCheckMark = keeps; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // Enabled automatically at each menu update when a handler for it exists.
    bool AutoEnabled() const { return m_autoEnabled; }
    void SetAutoEnabled(bool autoEnabled);
    QKeySequence Shortcut() const { return m_shortcut; }
    void SetShortcut(const QKeySequence& shortcut);
    QVariant Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }
    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    QIcon Icon() const { return m_icon; }
    void SetIcon(const QIcon& icon);
    // A submenu shows as a menu even while it has no children yet; an item with
    // children always does.
    bool IsSubmenu() const { return m_submenu || !m_children.isEmpty(); }
    void SetSubmenu(bool submenu);

    MenuModelItem* ParentItem() const { return m_parentItem; }
    const QList<MenuModelItem*>& Children() const { return m_children; }
    int ChildCount() const { return int(m_children.size()); }
    MenuModelItem* ChildAt(int index) const;
    int IndexOfChild(const MenuModelItem* child) const { return int(m_children.indexOf(child)); }

    // Appends (position -1) or inserts a child; the item takes ownership.
    MenuModelItem* AddChild(std::unique_ptr<MenuModelItem> child, int position = -1);
    MenuModelItem* AddChild(const QString& name, const QString& text, const QKeySequence& shortcut = {});
    MenuModelItem* AddSeparator(const QString& name = {});
    // Detaches the child at once (every menu bar drops it) and deletes it once
    // control returns to the event loop, so a handler that is running on it is safe.
    void RemoveChild(MenuModelItem* child);

    // This item or the first descendant of that name (depth first), or nullptr.
    MenuModelItem* Find(const QString& name);

    MenuModel* Model() const { return m_model; }

    // The item's own handler of its selection, run before any handler attached by
    // name. True means handled.
    virtual bool Event_MenuItemSelected() { return false; }
    // Whether Event_MenuItemSelected handles anything (for automatic enabling).
    virtual bool HasOwnHandler() const { return false; }
    // Run for every item at each menu update, after the item was reset and before
    // the update's hooks: an item that enables itself does it here.
    virtual void Event_MenuBarSelected() {}

private:
    friend class MenuModel;
    void SetModelRecursive(MenuModel* model);
    void NotifyChanged();
    // Stores a new value and tells the model, unless nothing changed.
    template <typename T>
    void Update(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        NotifyChanged();
    }

    QString m_name;
    QString m_text;
    QKeySequence m_shortcut;
    QVariant m_tag;
    QIcon m_icon;
    int m_index = -1;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_visible = true;
    bool m_autoEnabled = true;
    bool m_keepsCheckMark = false;
    bool m_submenu = false;
    MenuModelItem* m_parentItem = nullptr;
    MenuModel* m_model = nullptr;
    QList<MenuModelItem*> m_children;
};

// The application's one menu model. Windows that want a menu bar get their own
// QMenuBar built from it (CreateMenuBar) and kept in step with it. Handlers are
// attached by item name, per window (or per control, which serves the item while it
// has the focus) and application-wide. Each WindowTVL carries the shortcut router
// (InstallShortcutRouter): a shortcut refreshes the enabling first, exactly as
// opening a menu does, and then runs the item only when it is enabled.
//
// Dispatch of a chosen item, the first handler that answers True wins: the item's
// own Event_MenuItemSelected; the handlers of the front window's focus widget and
// of each widget above it up to the window; the window's handlers; the
// application's handlers.
class MenuModel : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<bool()>;
    using RefreshHook = std::function<void(QWidget* frontWindow)>;

    MenuModel();
    ~MenuModel() override;

    // The application's menu model.
    static MenuModel& Main();

    // The invisible root; its children are the top-level menus.
    MenuModelItem* Root() const { return m_root.get(); }
    MenuModelItem* Find(const QString& name) const;
    // Enables or disables the item of that name, when the model has one.
    void SetItemEnabled(const QString& name, bool enabled) const;
    MenuModelItem* AddMenu(const QString& name, const QString& text);
    // Drops every item, handler and refresh hook (a test starts from nothing).
    void Clear();

    // Handlers. An owner's handlers go away with the owner.
    void AttachHandler(QObject* owner, const QString& itemName, Handler handler);
    // Attaches each named item to a command method of the owner (virtual ones
    // reach the owner's override), in the order given.
    template <typename Owner>
    void AttachMethods(Owner* owner,
                       std::initializer_list<std::pair<const char*, bool (std::type_identity_t<Owner>::*)()>> methods)
    {
        // A plain copy of the member pointer: clang 14 cannot capture a structured binding.
        for (const auto& entry : methods) {
            const auto method = entry.second;
            AttachHandler(owner, QLatin1String(entry.first), [owner, method] { return (owner->*method)(); });
        }
    }
    void DetachHandlers(QObject* owner);
    void AttachAppHandler(const QString& itemName, Handler handler);
    void DetachAppHandler(const QString& itemName);
    // Whether a handler would be found for the item with this front window.
    bool HasHandlerFor(const MenuModelItem* item, QWidget* frontWindow) const;

    // Application-wide steps of the menu update (for example the Window menu's
    // check marks); run after automatic enabling and before the front window's own.
    void AddRefreshHook(RefreshHook hook);

    // The menu update for this front window: every item is reset (an automatic one
    // is enabled when it has a handler, any other is disabled) and runs its own
    // Event_MenuBarSelected; then the refresh hooks, then the focused controls
    // (FocusMenuEnablingTVL, innermost first), then the window's
    // Event_MenuBarSelected when it is a WindowTVL; last, each submenu is enabled
    // when one of its visible items is.
    void RefreshEnabling(QWidget* frontWindow);

    // Runs the item's handlers for the front window (no enabling check).
    bool Dispatch(MenuModelItem* item, QWidget* frontWindow);
    // What a menu choice or a shortcut does: refresh, then dispatch when the item is
    // enabled and visible. False when it did not run or no handler took it.
    bool Trigger(MenuModelItem* item, QWidget* frontWindow);
    bool Trigger(const QString& itemName, QWidget* frontWindow);

    // A menu bar for the window (owned by it), built from the model and kept in step.
    QMenuBar* CreateMenuBar(QWidget* window);
    // Gives the window one action per shortcut of the model (kept in step).
    void InstallShortcutRouter(QWidget* window);

    // The active top-level window, or nullptr.
    static QWidget* FrontWindow();

signals:
    void ItemChanged(MenuModelItem* item);
    void ItemAdded(MenuModelItem* parent, MenuModelItem* child, int position);
    void ItemRemoved(MenuModelItem* parent, MenuModelItem* child);
    void ModelReset();
    // A window opened, was activated or deactivated, or closed: the Window menu's
    // list of windows is rebuilt from this signal.
    void WindowListChanged();

private:
    friend class MenuModelItem;
    QList<Handler> HandlersFor(const MenuModelItem* item, QWidget* frontWindow) const;
    // The widget whose handlers serve the front window: its focus widget, or the
    // control that the window's menu bar took the keyboard focus from.
    QWidget* FocusedControl(QWidget* frontWindow) const;
    void WatchMenuBarFocus();
    void FlushDeferredChanges();

    std::unique_ptr<MenuModelItem> m_root;
    QHash<QObject*, QHash<QString, Handler>> m_ownerHandlers;
    QHash<QString, Handler> m_appHandlers;
    std::vector<RefreshHook> m_refreshHooks;
    // While an update runs, item changes are collected and reported once at its end.
    int m_refreshDepth = 0;
    QList<QPointer<MenuModelItem>> m_deferredChanges;
    QSet<const MenuModelItem*> m_deferredSet;
    // Alt (or Alt with a menu's letter) gives a menu bar the keyboard focus until a
    // menu is chosen, Escape or a click; the control it took the focus from gets it
    // back before the chosen command runs.
    QMetaObject::Connection m_focusWatch;
    QPointer<QMenuBar> m_focusedMenuBar;
    QPointer<QWidget> m_menuBarFocusLender;
};
