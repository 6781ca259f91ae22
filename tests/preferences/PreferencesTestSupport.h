#pragma once

#include "base/StartupState.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "preferences/wndPreferences.h"
#include "support/PrivatePreferencesTest.h"
#include "support/QStringPrinter.h"
#include "update/SoftwareUpdate.h"

#include <QApplication>
#include <QWidget>

#include <ostream>

// Every test gets its own loaded, empty preference store; message boxes are
// collected, pane changes happen at once, debugging mode is off and Alt is not
// held unless a test says otherwise.
class PreferencesTest : public PrivatePreferencesTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrivatePreferencesTest::SetUp());
        CorePreferences::Load();
        wndPreferences::SetResizeDurationForTests(0);
        wndPreferences::SetAltKeyForTests([this] { return altHeld; });
        Startup::CachedDebugMode = false;
    }

    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
        CoreWhiteLabel::xUpdateGUIs.clear();
        wndPreferences::SetAltKeyForTests({});
        Startup::CachedDebugMode = false;
        PrivatePreferencesTest::TearDown();
    }

    // The one open preferences window, or nullptr.
    static wndPreferences* OpenWindow()
    {
        wndPreferences* found = nullptr;
        for (WindowTVL* window : WindowTVL::OpenWindowsTVL()) {
            if (auto* preferences = qobject_cast<wndPreferences*>(window); preferences && preferences->isVisible())
                found = preferences;
        }
        return found;
    }
    static wndPreferences* Open()
    {
        CoreWhiteLabel::ShowPreferencesWindow();
        return OpenWindow();
    }
    static void Close(wndPreferences* window)
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Whether the key holds a value of its own in the store (not a default).
    static bool Stored(const QString& key) { return CorePreferences::AppGetKeyTVL(CorePreferences::kOwnDomainId, key).isValid(); }

    bool altHeld = false;
};
