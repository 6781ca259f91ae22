#pragma once

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "support/PrivatePreferencesTest.h"
#include "update/SoftwareUpdate.h"

#include <QApplication>
#include <QWidget>

// Every test gets its own loaded, empty preference store; message boxes are
// collected instead of shown, the update entry points are installed and the
// network counts as reachable.
class UpdateTest : public PrivatePreferencesTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrivatePreferencesTest::SetUp());
        CorePreferences::Load();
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
        PrivatePreferencesTest::TearDown();
    }
};
