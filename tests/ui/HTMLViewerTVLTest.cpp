#include "support/PathOfOwnPrograms.h"
#include "support/QStringPrinter.h"

#include "base/DebugLog.h"
#include "core/CoreBasicUI.h"
#include "ui/HTMLViewerTVL.h"

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace {

// Points the temporary folder at a folder of the test's own.
class HTMLViewerTVLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        CoreBasicUI::SetMsgBoxInterceptor([this](const QString& text) { messages << text; });
    }
    void TearDown() override
    {
        CoreBasicUI::SetMsgBoxInterceptor({});
        HTMLViewerTVL::SetExternalOpenerForTests({});
        HTMLViewerTVL::SetPageWriteFaultForTests(0);
        if (m_oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }

    QStringList TempPages() const
    {
        return QDir(m_tmp.path()).entryList({QStringLiteral("TVLTemp-*.html")}, QDir::Files);
    }

    QTemporaryDir m_tmp;
    QByteArray m_oldTmp;
    QStringList messages;
};

} // namespace

TEST_F(HTMLViewerTVLTest, TemporaryPagesLiveAsLongAsTheViewer)
{
    auto viewer = std::make_unique<HTMLViewerTVL>();
    viewer->LoadTemporaryPageTVL(QStringLiteral("<p>first</p>"));
    viewer->LoadTemporaryPageTVL(QStringLiteral("<p>second</p>"));
    viewer->LoadTemporaryPageTVL(QStringLiteral("<p>third \u00e9</p>"));
    EXPECT_EQ(TempPages().size(), 3);
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("third \u00e9")));
    EXPECT_TRUE(messages.isEmpty());

    // One page removed by someone else is skipped quietly.
    ASSERT_TRUE(QFile::remove(viewer->xLoadTempPages().first()));
    const int logLines = CoreBasicUI::DebugLogLines().size();
    viewer.reset();
    EXPECT_TRUE(TempPages().isEmpty());
    EXPECT_EQ(CoreBasicUI::DebugLogLines().size(), logLines);
}

// A page that cannot be written is given back to the caller as the system's
// reason, with no box of the viewer's own (the caller says what could not be
// shown): the viewer keeps what it showed and nothing is left in the folder.
TEST_F(HTMLViewerTVLTest, APageThatCannotBeWrittenGivesItsReasonAndLeavesNothing)
{
    // A temporary folder below a regular file cannot hold anything.
    QFile blocker(m_tmp.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char* name;
        QString folder;
        int fault;
        int error;
    } cases[] = {
        {"the folder is no folder", m_tmp.filePath(QStringLiteral("blocker/sub")), 0, ENOTDIR},
        {"the disk is full", m_tmp.path(), ENOSPC, ENOSPC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        HTMLViewerTVL viewer;
        ASSERT_EQ(viewer.LoadTemporaryPageTVL(QStringLiteral("<p>before</p>")), 0);
        qputenv("TMPDIR", c.folder.toUtf8());
        EXPECT_EQ(HTMLViewerTVL::TemporaryPagesFolder(), c.folder) << "the folder a message names";
        HTMLViewerTVL::SetPageWriteFaultForTests(c.fault);
        const int error = viewer.LoadTemporaryPageTVL(QStringLiteral("<p>after</p>"));
        HTMLViewerTVL::SetPageWriteFaultForTests(0);
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("before")));
        EXPECT_EQ(viewer.xLoadTempPages().size(), 1);
        EXPECT_EQ(TempPages().size(), 1) << TempPages().join(' ').toStdString();
    }
}

TEST_F(HTMLViewerTVLTest, OnlyHttpsAndMailtoLinksLeaveTheProgram)
{
    QList<QUrl> opened;
    HTMLViewerTVL::SetExternalOpenerForTests([&](const QUrl& url) { opened << url; });
    HTMLViewerTVL viewer;
    const char* const links[] = {"https://example.org/notes", "mailto:someone@example.org", "http://example.org",
                                 "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x"};
    for (const char* link : links)
        emit viewer.anchorClicked(QUrl(QLatin1String(link)));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened.at(1).scheme(), QStringLiteral("mailto"));
}

// A link clicked on a desktop where no browser can be started: the player is
// told so and given the address, not left with a link that does nothing. A
// mail link is told as one: no e-mail program, and the address to write to.
TEST_F(HTMLViewerTVLTest, ALinkWithNoBrowserGivesItsAddressInABox)
{
    struct Case {
        QString href;
        QString box;
    };
    // An announcement's link is the maker's server's text: one of tens of
    // thousands of characters shows its start, not a box as wide as the screen.
    const QString longLink = QStringLiteral("https://example.org/") + QString(60000, u'a');
    const Case cases[] = {
        {"https://example.org/notes?a=1&amp;b=2",
         "No web browser could be opened to show the page.\n\nPlease open this address yourself:\n"
         "https://example.org/notes?a=1&b=2"},
        {"mailto:help%20desk@example.org",
         "No e-mail program could be opened to write to this address.\n\nPlease write to it yourself:\n"
         "help desk@example.org"},
        {longLink,
         "No web browser could be opened to show the page.\n\nPlease open this address yourself:\n"
             + longLink.left(199) + u'\u2026'},
    };
    PathOfOwnPrograms noBrowser;
    ASSERT_TRUE(noBrowser.isValid());
    for (const Case& c : cases) {
        messages.clear();
        HTMLViewerTVL viewer;
        viewer.resize(400, 200);
        viewer.setHtml(QStringLiteral("<p><a href=\"%1\">Write to us</a></p>").arg(c.href));
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        QTextCursor cursor(viewer.document());
        cursor.setPosition(3);
        QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, viewer.cursorRect(cursor).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000)) << c.href.left(80).toStdString();
        EXPECT_EQ(messages, QStringList{c.box}) << c.href.left(80).toStdString();
    }
}

TEST_F(HTMLViewerTVLTest, ResourcesComeOnlyFromThePagesOwnFolder)
{
    QDir folder(m_tmp.path());
    folder.mkdir(QStringLiteral("page"));
    QFile page(folder.filePath(QStringLiteral("page/index.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>page</p>");
    page.close();
    QFile inside(folder.filePath(QStringLiteral("page/style.css")));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("p { color: red; }");
    inside.close();
    QFile outside(folder.filePath(QStringLiteral("secret.txt")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();

    struct Viewer : HTMLViewerTVL
    {
        using HTMLViewerTVL::loadResource;
    } viewer;
    viewer.LoadURL(page.fileName());
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("page")));
    EXPECT_TRUE(viewer.loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("style.css"))).isValid());
    EXPECT_FALSE(viewer.loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("../secret.txt"))).isValid());
    EXPECT_FALSE(viewer.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("https://example.org/a.png"))).isValid());

    // A remote page is refused and the viewer keeps what it showed.
    viewer.LoadURL(QStringLiteral("https://example.org/"));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("page")));
}

TEST_F(HTMLViewerTVLTest, APageIsDarkOnWhiteEvenWithADarkPalette)
{
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QApplication::setPalette(dark);

    // As the release notes: a white body and no text colour of its own.
    HTMLViewerTVL viewer;
    viewer.resize(240, 80);
    viewer.setHtml(QStringLiteral("<html><body bgcolor='#FFFFFF'><p style='font-size:32px'>WWWW</p></body></html>"));
    const QImage shot = viewer.grab().toImage();
    QApplication::setPalette(saved);

    int darkPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            darkPixels += qGray(shot.pixel(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(darkPixels, 50);
    EXPECT_GT(qGray(shot.pixel(shot.width() - 20, shot.height() - 10)), 240);
}
