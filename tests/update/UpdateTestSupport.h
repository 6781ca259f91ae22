#pragma once

#include "core/CoreBasicUI.h"
#include "core/CorePreferences.h"
#include "support/PrivatePreferencesTest.h"
#include "support/TlsFixtureServer.h"
#include "ui/WindowTVL.h"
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
        TlsFixtureServer::Reply r;
        r.status = status;
        r.body = body;
        r.contentType = "text/xml";
        server.Route(path, r);
    }

    TlsFixtureServer server;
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
