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

    void LoadTemporaryPageTVL(const QString& html);
    // Loads a local page by its file URL (or path). Other schemes are refused.
    void LoadURL(const QString& url);

    // The temporary pages written so far, in the order written.
    QStringList xLoadTempPages() const { return m_tempPages; }

    // Edit menu commands (True: handled).
    bool EditCopy_Action();
    bool EditSelectAll_Action();

    // Test seam: receives the links that would be opened outside.
    static void SetExternalOpenerForTests(std::function<void(const QUrl&)> opener);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void OnAnchorClicked(const QUrl& url);
    void ShowPage(const QUrl& url);

    QStringList m_tempPages;
    // The page shown; its folder is the only place resources load from.
    QUrl m_page;
};
