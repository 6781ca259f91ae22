#pragma once

#include "app/MenuAccessors.h"
#include "ui/MenuModel.h"
#include "ui/WindowTVL.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSize>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// A control in a shown, active window with the program's menu bar model, above a
// second control that can take the focus. SetUp builds the menu model first, so
// the control a test makes afterwards attaches its menu handlers to it; Place
// puts the control in the window and shows it.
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

    QPointer<WindowTVL> window;
    QLineEdit* other = nullptr;
};
