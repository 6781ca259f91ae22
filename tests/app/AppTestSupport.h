#pragma once

#include "app/App.h"
#include "app/MenuAccessors.h"
#include "app/Startup.h"
#include "base/DebugLog.h"
#include "bugreport/BugReporter.h"
#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "game/wndMain.h"
#include "support/QStringPrinter.h"
#include "update/SoftwareUpdate.h"
#include "update/WebNotices.h"
#include "util/GlobalMethods.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// A fresh application object over a fresh preference domain, with the start-up
// checks that would reach the network turned off through the preferences, every
// message box and forced quit recorded instead of shown, and no other of the
// maker's apps installed.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_DIRS", dataDirs.path().toUtf8());
        CorePreferences::ResetForTests();
        for (const char* key : {"GlobalHomeBookmark", "ShowDebugMenu", "MusicVolume", "ServerBaseURL"})
            CorePreferences::SetPrefsValue(QString::fromLatin1(key), QVariant());
        CorePreferences::SetPrefsValue(QStringLiteral("CheckUpdatesAtStartup"), false);
        CorePreferences::SetPrefsValue(QStringLiteral("WebNoticesCheckDisabled"), true);
        CorePreferences::SetPrefsValue(QStringLiteral("SpeechEnabled"), false);
        // Never the maker's real server, even if a check ran.
        CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, QStringLiteral("https://127.0.0.1:9"));
        CorePreferences::ResetForTests();

        resetStartup();
        GlobalMethods::xHomeStatic.clear();
        CoreWhiteLabel::xWebNoticeChecker.reset();
        forgetUpdateChecker();
        MenuModel::Main().Clear();
        CoreBasicUI::DebugLogClear();
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& text) { messages << text; });
        GlobalMethods::SetForceQuitHandlerForTests([this] { ++forcedQuits; });
        BugReporter::ResetForTests();
        BugReporter::SetCrashWindowForTests([this](const QString& log) { crashLogs << log; });

        app = std::make_unique<App>();
        _ApplicationAddMenuHandlers();
        app->exitProcess = [this](int code) { exitCodes << code; };
        app->openURL = [this](const QUrl& url) { openedURLs << url; };
        app->chooseGameFile = [] { return QString(); };
    }

    void TearDown() override
    {
        // Tidying up is not the player closing the game: a quit request left
        // behind would end every event loop a later test starts (a dialog's)
        // at once.
        wndMain::SetQuitHandlerForTests([] {});
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wndMain::SetQuitHandlerForTests({});
        app.reset();
        forgetUpdateChecker();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MenuModel::Main().Clear();
        Startup::ResetForTests();
        CoreBasicUI::SetMsgBoxInterceptor({});
        GlobalMethods::SetForceQuitHandlerForTests({});
        BugReporter::SetCrashWindowForTests({});
        BugReporter::ResetForTests();
        CorePreferences::ResetForTests();
    }

    // Forgets an earlier start-up. The volume's free space is fixed to plenty, so
    // that a nearly full disk on the test machine does not fail the start-up.
    static void resetStartup()
    {
        Startup::ResetForTests();
        Startup::CurrentEnvironment().FreeBytes = [] { return qint64(1) << 40; };
    }

    // The open, not yet closed top-level windows of a class.
    template <typename W>
    QList<W*> openWindows() const
    {
        QList<W*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* typed = qobject_cast<W*>(w); typed && typed->isVisible())
                found << typed;
        }
        return found;
    }

    static void forgetUpdateChecker()
    {
        if (QObject* checker = CoreBasicUI::xUpdateChecker.data())
            checker->deleteLater();
        CoreBasicUI::xUpdateChecker = nullptr;
    }

    bool logHas(const QString& line) const { return CoreBasicUI::DebugLogLines().contains(line); }

    QTemporaryDir dataDirs;
    std::unique_ptr<App> app;
    QStringList messages;
    int forcedQuits = 0;
    QList<int> exitCodes;
    // The crash logs the crash window would have shown.
    QStringList crashLogs;
    QList<QUrl> openedURLs;
};
