/*
 * Shows local HTML pages in a text browser and decides what a page may load and where its links
 * may lead. A text held in memory is first written to a temporary file; that file and any local
 * URL then go through ShowPage, which records the page before the browser reads it, because
 * loadResource judges each request against that record. Clicked links come back through
 * OnAnchorClicked. The external opener and the write fault are shared by all viewers in the
 * process.
 */
#include "ui/HTMLViewerTVL.h"

#include "base/DebugLog.h"
#include "ui/MenuModel.h"
#include "ui/WebPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>


namespace {

std::function<void(const QUrl&)> g_externalOpener;
int g_pageWriteFault = 0;

// The slash added to the folder keeps its neighbours out: for /tmp/a, the path /tmp/a/x.png starts
// with "/tmp/a/" but /tmp/ab/x.png does not. Both sides are cleaned first, so /tmp/a/../b/x.png is
// compared as /tmp/b/x.png and is turned down.
bool IsInside(const QString& folder, const QString& path)
{
    const QString base = QDir::cleanPath(folder) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(base);
}

} // namespace

HTMLViewerTVL::HTMLViewerTVL(QWidget* parent)
    : QTextBrowser(parent)
{
    // With both off, the browser neither follows a click itself nor hands it to the desktop. It
    // still emits anchorClicked, so OnAnchorClicked alone decides.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Pages are drawn as a browser draws them, dark text on white, whatever the
    // desktop's colours: a page that sets only a white background (the release
    // notes do) would otherwise show light text on white with a dark palette.
    QPalette page = palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    page.setColor(QPalette::Link, QColor(0, 0, 238));
    page.setColor(QPalette::LinkVisited, QColor(85, 26, 139));
    setPalette(page);
    connect(this, &QTextBrowser::anchorClicked, this, &HTMLViewerTVL::OnAnchorClicked);
    // The viewer is the owner of these handlers, so the model drops them when the viewer is
    // destroyed.
    MenuModel::Main().AttachHandler(this, QStringLiteral("EditCopy"), [this] { return EditCopy_Action(); });
    MenuModel::Main().AttachHandler(this, QStringLiteral("EditSelectAll"),
                                    [this] { return EditSelectAll_Action(); });
}

HTMLViewerTVL::~HTMLViewerTVL()
{
    for (auto it = m_tempPages.crbegin(); it != m_tempPages.crend(); ++it) {
        if (!QFileInfo::exists(*it))
            continue;
        if (!QFile::remove(*it))
            CoreBasicUI::DebugLogTVL(QStringLiteral("Failed to delete temporary HTML file at: ") + *it);
    }
    m_tempPages.clear();
}

QString HTMLViewerTVL::TemporaryPagesFolder()
{
    // Qt reads a temporary folder that is not there as "".
    const QString folder = QDir::tempPath();
    if (!folder.isEmpty())
        return folder;
    const QString asked = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(asked.isEmpty() ? QStringLiteral("/tmp") : asked);
}

int HTMLViewerTVL::LoadTemporaryPageTVL(const QString& html)
{
    const QString folder = TemporaryPagesFolder();
    auto failed = [](int err, const QString& what) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Could not write the temporary HTML page %1: %2")
                                     .arg(what, QString::fromLocal8Bit(std::strerror(err))));
        return err;
    };
    // Created exclusively under a random name, so no other process can slip its
    // own file in between choosing the name and writing it.
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/TVLTemp-XXXXXX.html"));
    // The 5 is the length of ".html", which follows the six X's. The call replaces the X's in
    // place, so name holds the real path afterwards.
    const int fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
    if (fd < 0)
        return failed(errno, QStringLiteral("in ") + folder);
    const QString path = QFile::decodeName(name);
    const QByteArray bytes = html.toUtf8();
    // A test fault skips the loop and takes the same cleanup path as a real error, with the file
    // already made.
    int err = g_pageWriteFault;
    // A write may take fewer bytes than asked: if the first of 10000 bytes takes 4096, the next
    // starts at 4096 and asks for 5904. An interrupted call is tried again from the same place,
    // and a write of nothing ends as EIO instead of looping forever.
    for (qsizetype done = 0; err == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0 || errno != EINTR)
            err = n == 0 ? EIO : errno;
    }
    // Closing can report a late write error. It counts only when nothing failed before, so the
    // first cause is the one returned.
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        ::unlink(name.constData());
        return failed(err, path);
    }
    // Another process may clean the temporary folder at any time.
    if (!QFileInfo::exists(path))
        return failed(ENOENT, path);
    m_tempPages.append(path);
    ShowPage(QUrl::fromLocalFile(path));
    return 0;
}

void HTMLViewerTVL::LoadURL(const QString& url)
{
    QUrl parsed(url);
    // The path is made from the text as given, not from the parsed URL, so a "#" or "?" in a file
    // name stays part of the name.
    if (parsed.scheme().isEmpty())
        parsed = QUrl::fromLocalFile(url);
    if (!parsed.isLocalFile()) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("HTML viewer refused to load a page that is not a local file: ")
                                 + parsed.toDisplayString());
        return;
    }
    ShowPage(parsed);
}

QVariant HTMLViewerTVL::loadResource(int type, const QUrl& name)
{
    // The page itself, and what sits in its own folder; nothing from anywhere else.
    if (!m_page.isLocalFile())
        return {};
    // For the page /tmp/p/a.html, "img/x.png" becomes /tmp/p/img/x.png, while a full https address
    // stays as it is and fails the next test.
    const QUrl resolved = m_page.resolved(name);
    if (!resolved.isLocalFile())
        return {};
    const QString path = resolved.toLocalFile();
    const QString page = m_page.toLocalFile();
    if (path != page && !IsInside(QFileInfo(page).absolutePath(), path))
        return {};
    return QTextBrowser::loadResource(type, resolved);
}

void HTMLViewerTVL::ShowPage(const QUrl& url)
{
    // This must come before setSource, which asks loadResource for the page itself: judged against
    // the previous page, one from another folder would be turned down.
    m_page = url;
    setSource(url, QTextDocument::HtmlResource);
}

void HTMLViewerTVL::OnAnchorClicked(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        if (g_externalOpener)
            g_externalOpener(url);
        else
            CoreBasicUI::OpenWebPage(url);
        return;
    }
    // A bare "#notes" has no scheme; a full URL counts as in-page only if it equals the current
    // source once its fragment is cut off. Other links do nothing.
    if (url.hasFragment() && (url.scheme().isEmpty() || url.adjusted(QUrl::RemoveFragment) == source()))
        scrollToAnchor(url.fragment());
}

bool HTMLViewerTVL::EditCopy_Action()
{
    copy();
    return true;
}

bool HTMLViewerTVL::EditSelectAll_Action()
{
    selectAll();
    return true;
}

void HTMLViewerTVL::SetExternalOpenerForTests(std::function<void(const QUrl&)> opener)
{
    g_externalOpener = std::move(opener);
}

void HTMLViewerTVL::SetPageWriteFaultForTests(int err)
{
    g_pageWriteFault = err;
}
