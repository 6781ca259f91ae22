#pragma once

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test gets its own empty configuration folder and a store that has not
// been loaded; message boxes are collected instead of shown. A fixture that
// builds on this one runs its SetUp first and its TearDown last.
class PrivatePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        CorePreferences::ResetForTests();
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& text) { messages << text; });
    }

    void TearDown() override
    {
        CoreBasicUI::SetMsgBoxInterceptor({});
        CorePreferences::ResetForTests();
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    QTemporaryDir dir;
    QByteArray savedConfig;
    QStringList messages;
};
