#pragma once

#include "AppTestSupport.h"
#include "support/TlsFixtureServer.h"

// The program started against the maker's server (the fixture server), which
// has news: version 9.0, downloaded from `download` (a path of the fixture
// server when it starts with "/"), with its release notes, and announcement
// 7, which no earlier start has shown.
class MakersServerFixture : public AppFixture {
protected:
    void ServeNews(const QString& download)
    {
        ASSERT_TRUE(server.Start()) << server.ErrorString().toStdString();
        const QByteArray from = (download.startsWith(u'/') ? server.Url(download) : download).toUtf8();
        server.RouteXml("/postback/versioncheck.php",
                        "<?xml version=\"1.0\"?><updates><zorvathii><version>9.0</version><macpath>" + from
                            + "</macpath><releasenotes>New</releasenotes></zorvathii></updates>");
        server.RouteXml("/postback/checkannouncements.php",
                        "<?xml version=\"1.0\"?><notices><latestnotice><UUID>7</UUID><message>Sale</message>"
                        "</latestnotice></notices>");
        resetStartup();
        forgetUpdateChecker();
        CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, server.BaseUrl());
        CorePreferences::SetPrefsValue(QStringLiteral("CheckUpdatesAtStartup"), true);
    }

    // The game windows a start opened, closed as a new game closes the old one,
    // so that closing the last does not quit the program the next test makes.
    void CloseGameWindows()
    {
        for (wndMain* w : openWindows<wndMain>()) {
            w->ClosingForRespawn = true;
            w->close();
        }
    }

    void TearDown() override
    {
        CoreBasicUI::SetInternetConnectionForTests(std::nullopt);
        AppFixture::TearDown();
        server.Stop();
    }

    TlsFixtureServer server;
};
