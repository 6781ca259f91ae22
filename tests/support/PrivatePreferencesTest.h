#pragma once

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "support/PrivateConfigFolder.h"

#include <QStringList>

#include <gtest/gtest.h>

// Every test gets its own empty configuration folder and a store that has not
// been loaded; message boxes are collected instead of shown. A fixture that
// builds on this one runs its SetUp first and its TearDown last.
class PrivatePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CorePreferences::ResetForTests();
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& text) { messages << text; });
    }

    void TearDown() override
    {
        CoreBasicUI::SetMsgBoxInterceptor({});
        CorePreferences::ResetForTests();
    }

    PrivateConfigFolder dir;
    QStringList messages;
};
