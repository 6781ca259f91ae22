#pragma once

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "update/SoftwareUpdate.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

// Every test gets its own loaded, empty preference store; message boxes are
// collected instead of shown, the update entry points are installed and the
// network counts as reachable.
class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        CorePreferences::ResetForTests();
        CorePreferences::Load();
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& text) { messages << text; });
        CoreBasicUI::SetInternetConnectionForTests(true);
        CoreWhiteLabel::InstallUpdateServices();
    }

    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
        CoreWhiteLabel::xUpdateGUIs.clear();
        CoreBasicUI::Services() = CoreBasicUI::EntryPointServices();
        CoreBasicUI::xUpdateChecker = nullptr;
        CoreBasicUI::SetInternetConnectionForTests(std::nullopt);
        CoreBasicUI::SetMsgBoxInterceptor({});
        CorePreferences::ResetForTests();
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    QTemporaryDir dir;
    QByteArray savedConfig;
    QStringList messages;
};
