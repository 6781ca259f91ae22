#pragma once

#include "app/MenuAccessors.h"
#include "controls/TextControlSupport.h"
#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMainWindow>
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

// A menu item's text without its mnemonic mark and shortcut ("Cu&t\tCtrl+X": "Cut").
inline QString PlainMenuText(const QAction& action)
{
    QString plain = action.text().section(QLatin1Char('\t'), 0, 0);
    plain.remove(QLatin1Char('&'));
    return plain;
}

// The plain texts of the menu's items, separators left out.
inline QStringList PlainMenuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts << PlainMenuText(*action);
    }
    return texts;
}

inline QAction* FindMenuAction(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions) {
        if (PlainMenuText(*action) == text)
            return action;
    }
    return nullptr;
}

// The key of the letter after "&" in a menu text ("Cu&t": T); Qt::Key_unknown
// without one.
inline Qt::Key MnemonicKey(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        const QChar letter = text.at(i + 1).toUpper();
        if (letter == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if ((letter >= QLatin1Char('A') && letter <= QLatin1Char('Z'))
            || (letter >= QLatin1Char('0') && letter <= QLatin1Char('9')))
            return Qt::Key(letter.unicode());
    }
    return Qt::Key_unknown;
}

// Clicks the item of the open menu named by its text without mnemonic and shortcut
// ("Cut", "Start Speaking"); an item with a submenu opens it. False when the menu
// has no such item, or it is disabled.
inline bool ChooseFromMenu(QMenu* menu, const QString& text)
{
    if (!menu)
        return false;
    // A separator is never the item asked for, though it has no text, as the
    // Window menu's item of a window with an empty title has none.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || PlainMenuText(*action) != text)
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

// Chooses Menu > item in a main window's menu bar with the mouse.
inline bool ChooseFromMenuBar(QWidget* window, const QString& menu, const QString& item)
{
    auto* bar = qobject_cast<QMenuBar*>(qobject_cast<QMainWindow*>(window)->menuWidget());
    if (!bar)
        return false;
    for (QAction* action : bar->actions()) {
        if (action->text().remove(QLatin1Char('&')) == menu) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
            return ChooseFromMenu(OpenMenu(), item);
        }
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
    // How a person opens a menu of the menu bar: with the mouse, or from the
    // keyboard by Alt with the menu's letter ("&Edit": Alt+E), or by Alt pressed and
    // let go (the menu bar takes the keyboard) and then the letter. From the keyboard
    // Qt gives the menu bar the focus meanwhile, with Qt::MenuBarFocusReason, and the
    // item is chosen by its letter too ("Cu&t": T).
    enum class MenuBarWay { Mouse, AltLetter, AltThenLetter };
    static const char* WayName(MenuBarWay way)
    {
        switch (way) {
        case MenuBarWay::Mouse:
            return "by mouse";
        case MenuBarWay::AltLetter:
            return "by Alt+letter";
        case MenuBarWay::AltThenLetter:
            return "by Alt, then the letter";
        }
        return "";
    }
    // Chooses Menu > item from the menu bar; a path of three goes through a submenu.
    // False when a menu or an enabled item is missing.
    bool ChooseFromMenuBar(const QStringList& path, MenuBarWay way = MenuBarWay::Mouse)
    {
        if (way != MenuBarWay::Mouse)
            return ChooseFromMenuBarByKeys(path, way == MenuBarWay::AltThenLetter);
        QMenu* menu = OpenMenuBarMenu(path.first());
        for (qsizetype i = 1; i < path.size(); ++i) {
            if (!ChooseFromMenu(menu, path.at(i)))
                return false;
            menu = OpenMenu();
        }
        return true;
    }
    // The keys go to the control with the focus, as a person's do.
    bool ChooseFromMenuBarByKeys(const QStringList& path, bool altFirst)
    {
        QMenuBar* bar = window->InstallMenuBarTVL();
        const QAction* title = FindMenuAction(bar->actions(), path.first());
        if (!title)
            return false;
        if (altFirst) {
            PressAndReleaseAlt();
            if (QApplication::focusWidget() != bar)
                return false;
            QTest::keyClick(bar, MnemonicKey(title->text()));
        } else {
            QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : window.data();
            QTest::keyClick(focused, MnemonicKey(title->text()), Qt::AltModifier);
        }
        for (qsizetype i = 1; i < path.size(); ++i) {
            QMenu* menu = OpenMenu();
            const QAction* item = menu ? FindMenuAction(menu->actions(), path.at(i)) : nullptr;
            if (!item || !item->isEnabled()) {
                CloseMenus();
                return false;
            }
            QTest::keyClick(menu, MnemonicKey(item->text()));
        }
        return true;
    }
    // Closes the menus left open by a test that failed half-way.
    static void CloseMenus()
    {
        for (int i = 0; i < 5 && OpenMenu(); ++i)
            OpenMenu()->close();
    }
    // Alt alone, pressed and let go on the control with the focus: the menu bar takes
    // the keyboard (and the focus) until a menu is chosen, Escape, or a click.
    void PressAndReleaseAlt()
    {
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : window.data();
        QTest::keyPress(focused, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(focused, Qt::Key_Alt);
    }

    QPointer<WindowTVL> window;
    QLineEdit* other = nullptr;
};
