#pragma once

#include "app/StartupState.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "preferences/wndPreferences.h"
#include "update/SoftwareUpdate.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Every test gets its own loaded, empty preference store; message boxes are
// collected, pane changes happen at once, debugging mode is off and Alt is not
// held unless a test says otherwise.
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        CorePreferences::ResetForTests();
        CorePreferences::Load();
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& text) { messages << text; });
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
        CoreBasicUI::SetMsgBoxInterceptor({});
        CorePreferences::ResetForTests();
        qputenv("XDG_CONFIG_HOME", savedConfig);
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

    QTemporaryDir dir;
    QByteArray savedConfig;
    QStringList messages;
    bool altHeld = false;
};
