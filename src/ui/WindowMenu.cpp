// The Window menu's list of open windows and the small menu helpers.
#include "ui/WindowHelpers.h"

#include "ui/MenuItem_Window.h"
#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include <QApplication>

namespace CoreBasicUI {
namespace {

MenuModelItem* item(const char* name)
{
    return MenuModel::Main().Find(QString::fromLatin1(name));
}

// Qt has no call for the stacking order of windows, so the order in which
// windows were last in front stands for it; windows never activated follow,
// newest first (a new window opens on top).
QList<QPointer<WindowTVL>>& frontOrder()
{
    static QList<QPointer<WindowTVL>> order;
    return order;
}

QList<WindowTVL*> windowsFrontFirst()
{
    auto& order = frontOrder();
    order.removeIf([](const QPointer<WindowTVL>& w) { return w.isNull(); });
    if (auto* active = qobject_cast<WindowTVL*>(QApplication::activeWindow())) {
        order.removeAll(QPointer<WindowTVL>(active));
        order.prepend(active);
    }
    QList<WindowTVL*> windows;
    for (const auto& w : std::as_const(order))
        windows.append(w.data());
    const QList<WindowTVL*> open = WindowTVL::OpenWindowsTVL();
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        if (!windows.contains(*it))
            windows.append(*it);
    return windows;
}

bool isListed(const WindowTVL* w)
{
    return w->FrameTypeTVL() == WindowTVL::FrameType::Document && w->isVisible() && w->IncludeInWindowMenu;
}

bool& windowMenuInstalled()
{
    static bool installed = false;
    return installed;
}

QString menuText(const QString& title)
{
    QString text = title;
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

void WindowMenuCreate()
{
    MenuModelItem* menu = item("WindowMenu");
    if (!menu)
        return;
    for (int i = menu->ChildCount() - 1; i >= 0; --i)
        if (qobject_cast<MenuItem_Window*>(menu->ChildAt(i)))
            menu->RemoveChild(menu->ChildAt(i));
    for (WindowTVL* w : windowsFrontFirst()) {
        if (!isListed(w))
            continue;
        auto entry = std::make_unique<MenuItem_Window>(menuText(w->windowTitle()), w);
        entry->SetChecked(false);
        entry->SetEnabled(false);
        entry->SetAutoEnabled(false);
        menu->AddChild(std::move(entry));
    }
}

void WindowMenuEnable()
{
    // The first menu update wires the rebuilds up, so the list is there
    // before any menu opens.
    if (!windowMenuInstalled()) {
        InstallWindowMenuTVL();
        WindowMenuCreate();
    }
    if (MenuModelItem* debugLog = item("HelpDebugLog"))
        debugLog->SetEnabled(true);
    QList<WindowTVL*> listed;
    for (WindowTVL* w : windowsFrontFirst())
        if (isListed(w))
            listed.append(w);
    // The front window gets the check mark, but not while it is minimised.
    const WindowTVL* front = !listed.isEmpty() && !listed.first()->IsMinimizedTVL() ? listed.first() : nullptr;
    if (MenuModelItem* prefs = item("EditPreferences"))
        prefs->SetEnabled(true);
    MenuModelItem* bringAll = item("WindowBringAlltoFront");
    MenuModelItem* menu = item("WindowMenu");
    if (!menu)
        return;
    for (int i = menu->ChildCount() - 1; i >= 0; --i) {
        MenuModelItem* child = menu->ChildAt(i);
        if (auto* entry = qobject_cast<MenuItem_Window*>(child)) {
            WindowTVL* w = entry->Window();
            if (!w || !listed.contains(w))
                continue; // closed or no longer listed: left for the next rebuild
            entry->SetChecked(w == front);
            entry->SetText(menuText(w->windowTitle()));
            entry->SetEnabled(true);
        }
        if (bringAll)
            bringAll->SetEnabled(true);
    }
}

void InstallWindowMenuTVL()
{
    if (windowMenuInstalled())
        return;
    windowMenuInstalled() = true;
    QObject::connect(&MenuModel::Main(), &MenuModel::WindowListChanged, qApp, [] { WindowMenuCreate(); },
                     Qt::QueuedConnection);
}

void RemoveMenuItemTVL(MenuModelItem* menu, MenuModelItem* target)
{
    if (!menu || !target)
        return;
    for (int i = menu->ChildCount() - 1; i >= 0; --i)
        if (menu->ChildAt(i) == target)
            menu->RemoveChild(target);
}

} // namespace CoreBasicUI
