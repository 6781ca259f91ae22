#pragma once

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "support/PrivatePreferencesTest.h"
#include "support/TlsFixtureServer.h"
#include "ui/WindowTVL.h"
#include "ui/SystemColorsTVL.h"
#include "update/SoftwareUpdate.h"
#include "update/ccSoftwareUpdate.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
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

// UpdateTest with the TLS fixture server on 127.0.0.1 as the program's server.
class UpdateServerTest : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        ASSERT_TRUE(server.Start()) << server.ErrorString().toStdString();
        CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, server.BaseUrl());
    }
    void TearDown() override
    {
        server.Stop();
        UpdateTest::TearDown();
    }

    // The path answers with this status and XML body.
    void replyXml(const QString& path, int status, const QByteArray& body)
    {
        server.RouteXml(path, body, status);
    }

    TlsFixtureServer server;
};

// A shown window holding one opened Updates pane, at the width the
// preferences window gives it, where a status line is as long as a player
// sees it. The pane sees every report of the fan-out.
struct PaneWindow {
    PaneWindow()
    {
        window = new WindowTVL;
        pane = new ccSoftwareUpdate(window);
        window->setCentralWidget(pane);
        window->resize(ccSoftwareUpdate::kWidth, ccSoftwareUpdate::kOpenHeight);
        window->show();
        pane->EnsureOpened();
    }
    QPointer<WindowTVL> window;
    QPointer<ccSoftwareUpdate> pane;
};

// The windows of class W that are open and not closing.
template <typename W>
QList<W*> OpenWindowsOf()
{
    QList<W*> out;
    for (WindowTVL* w : WindowTVL::OpenWindowsTVL()) {
        if (auto* window = qobject_cast<W*>(w); window && !window->ClosedForSureTVL)
            out << window;
    }
    return out;
}

// A red warning line stays red and readable (4.5:1) on each window background,
// light or dark, that the application's palette switches to.
inline void ExpectRedReadableOnEachBackground(QLabel* label, std::initializer_list<QColor> backgrounds)
{
    const QPalette saved = QApplication::palette();
    for (const QColor& background : backgrounds) {
        QPalette p = saved;
        p.setColor(QPalette::Window, background);
        p.setColor(QPalette::WindowText, background.lightness() > 128 ? QColor(Qt::black) : QColor(0xEE, 0xEE, 0xEE));
        QApplication::setPalette(p);
        QCoreApplication::processEvents(); // the change reaches widgets through the event loop
        const QColor red = label->palette().color(QPalette::WindowText);
        EXPECT_EQ(label->palette().color(QPalette::Window), background);
        EXPECT_GE(SystemColorsTVL::ContrastRatioTVL(red, background), 4.5) << background.name().toStdString();
        EXPECT_EQ(red.hslHue(), 0);
    }
    QApplication::setPalette(saved);
}
