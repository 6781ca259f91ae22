#pragma once

#include "ui/WindowTVL.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

// The release-notes window. This build carries a stand-in: a plain window with
// a read-only page of the notes.
class wndVersionHistory : public WindowTVL {
    Q_OBJECT
public:
    explicit wndVersionHistory(QWidget* parent = nullptr);

    // The page, with the HTML viewer's load operation.
    class Viewer : public QTextBrowser {
    public:
        using QTextBrowser::QTextBrowser;
        void LoadURL(const QUrl& url) { setSource(url); }
    };
    QPointer<Viewer> htmlMessage;
};
