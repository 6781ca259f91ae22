#pragma once

#include <QStringList>
#include <QTextBrowser>
#include <QUrl>

#include <functional>

// The HTML viewer: a QTextBrowser, so pages run no scripts and nothing is fetched
// from the network. Resources load only from the page's own folder. A link opens
// outside the program only for https and mailto; in-page anchors scroll.
//
// LoadTemporaryPageTVL shows an HTML text that exists only in memory: it is written
// to a new file "TVLTemp-<random>.html" in the temporary folder, created
// exclusively, and loaded from there. The viewer removes every page it wrote when
// it is destroyed.
//
// While it has the focus the viewer serves the Edit menu's Copy and Select All.
class HTMLViewerTVL : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HTMLViewerTVL(QWidget* parent = nullptr);
    ~HTMLViewerTVL() override;

    // Gives 0 when the page shows, else the system error number that kept it
    // from being written (the viewer then keeps what it showed). It shows no box:
    // only its caller knows what the page was, and two pages that fail together
    // (the release notes and an announcement at start-up) need one box, not two.
    int LoadTemporaryPageTVL(const QString& html);
    // The folder temporary pages are written to: the system's temporary folder,
    // or the one TMPDIR asks for when it is not there, so that a message can
    // name the folder at fault.
    static QString TemporaryPagesFolder();
    // Loads a local page by its file URL (or path). Other schemes are refused.
    void LoadURL(const QString& url);

    // The temporary pages written so far, in the order written.
    QStringList xLoadTempPages() const { return m_tempPages; }

    // Edit menu commands (True: handled).
    bool EditCopy_Action();
    bool EditSelectAll_Action();

    // Test seam: receives the links that would be opened outside.
    static void SetExternalOpenerForTests(std::function<void(const QUrl&)> opener);
    // Test seam: while not 0, writing a page fails with this system error after
    // its file was made, as on a full disk (ENOSPC).
    static void SetPageWriteFaultForTests(int err);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void OnAnchorClicked(const QUrl& url);
    void ShowPage(const QUrl& url);

    QStringList m_tempPages;
    // The page shown; its folder is the only place resources load from.
    QUrl m_page;
};
