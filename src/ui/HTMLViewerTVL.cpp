#include "ui/HTMLViewerTVL.h"

#include "base/DebugLog.h"
#include "ui/MenuModel.h"
#include "ui/MsgBox.h"
#include "ui/WebPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QTemporaryFile>


namespace {

std::function<void(const QUrl&)> g_externalOpener;

void ShowMessage(const QString& header, const QString& detail)
{
    const QString text = header + QStringLiteral("\n\n") + detail;
    CoreBasicUI::MsgBoxTVL(text, false, true, false, nullptr);
}

bool IsInside(const QString& folder, const QString& path)
{
    const QString base = QDir::cleanPath(folder) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(base);
}

} // namespace

HTMLViewerTVL::HTMLViewerTVL(QWidget* parent)
    : QTextBrowser(parent)
{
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

void HTMLViewerTVL::LoadTemporaryPageTVL(const QString& html)
{
    // Created exclusively under a random name, so no other process can slip its
    // own file in between choosing the name and writing it.
    // An unusable temporary folder reads as an empty path: never fall back to "/".
    const QString folder = QDir::tempPath();
    QTemporaryFile file(folder + QStringLiteral("/TVLTemp-XXXXXXXXXX.html"));
    file.setAutoRemove(false);
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !file.open()) {
        ShowMessage(QStringLiteral("Could not load temporary HTML page because a temporary item could not be "
                                   "allocated on the startup disk."),
                    QStringLiteral("Please ensure you have permission to write to this disk."));
        return;
    }
    const QString path = file.fileName();
    const QByteArray bytes = html.toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const QString error = file.errorString();
    file.close();
    if (!written) {
        QFile::remove(path);
        ShowMessage(QStringLiteral("Could not write the temporary HTML page."), error);
        return;
    }
    if (!QFileInfo::exists(path)) {
        ShowMessage(QStringLiteral("Failed to find temporary HTML page after it was written to the disk."),
                    QStringLiteral("The temporary file may have been deleted before it could be read, or you "
                                   "may have not had permission to create this file in the computer's "
                                   "temporary folder."));
        return;
    }
    m_tempPages.append(path);
    ShowPage(QUrl::fromLocalFile(path));
}

void HTMLViewerTVL::LoadURL(const QString& url)
{
    QUrl parsed(url);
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
