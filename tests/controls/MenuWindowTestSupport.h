#pragma once

#include "app/MenuAccessors.h"
#include "controls/TextControlSupport.h"
#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSize>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// The menu open now (a context menu, a menu of the menu bar or its submenu), or
// nullptr.
inline QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Right-clicks the widget (a text area's viewport for an area) and returns the
// context menu that opened, as a person gets it.
inline QMenu* OpenContextMenu(QWidget* target, const QPoint& at = QPoint(4, 4))
{
    QTest::mousePress(target, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    return OpenMenu();
}

// Clicks the item of the open menu named by its text without mnemonic and shortcut
// ("Cut", "Start Speaking"); an item with a submenu opens it. False when the menu
// has no such item, or it is disabled.
inline bool ChooseFromMenu(QMenu* menu, const QString& text)
{
    if (!menu)
        return false;
    for (QAction* action : menu->actions()) {
        QString plain = action->text().section(QLatin1Char('\t'), 0, 0);
        plain.remove(QLatin1Char('&'));
        if (plain != text)
            continue;
        if (!action->isEnabled())
            return false;
        // A submenu is opened with the keyboard: under the mouse it waits for a delay.
        if (QMenu* submenu = action->menu()) {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Right);
            return OpenMenu() == submenu;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return true;
    }
    return false;
}

// A control in a shown, active window with the program's menu bar model and its
// menu bar, above a second control that can take the focus. SetUp builds the menu
// model first, so the control a test makes afterwards attaches its menu handlers
// to it; Place puts the control in the window and shows it.
class MenuWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MenuModel::Main().Clear();
        MenuBarMain();
        window = new WindowTVL;
    }
    void TearDown() override
    {
        delete window.data();
        MenuModel::Main().Clear();
    }
    // An empty size keeps the window's own.
    void Place(QWidget* control, const QSize& size = QSize())
    {
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        other = new QLineEdit;
        layout->addWidget(control);
        layout->addWidget(other);
        window->setCentralWidget(central);
        window->InstallMenuBarTVL();
        if (size.isValid())
            window->resize(size);
        window->show();
        QApplication::setActiveWindow(window);
    }
    // The menu item's enabling after the menu update.
    bool Enabled(const char* name)
    {
        MenuModel::Main().RefreshEnabling(window);
        return MenuModel::Main().Find(QLatin1String(name))->Enabled();
    }
    bool Trigger(const char* name) { return MenuModel::Main().Trigger(QLatin1String(name), window); }
    // Clicks the menu of the window's menu bar with that title ("Edit") and returns
    // it, open.
    QMenu* OpenMenuBarMenu(const QString& title)
    {
        QMenuBar* bar = window->InstallMenuBarTVL();
        for (QAction* action : bar->actions()) {
            if (action->text().remove(QLatin1Char('&')) == title) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
                return OpenMenu();
            }
        }
        return nullptr;
    }
    // Chooses Menu > item from the menu bar; a path of three goes through a submenu.
    bool ChooseFromMenuBar(const QStringList& path)
    {
        QMenu* menu = OpenMenuBarMenu(path.first());
        for (qsizetype i = 1; i < path.size(); ++i) {
            if (!ChooseFromMenu(menu, path.at(i)))
                return false;
            menu = OpenMenu();
        }
        return true;
    }

    QPointer<WindowTVL> window;
    QLineEdit* other = nullptr;
};
