#pragma once

#include "ui/HTMLViewerTVL.h"
#include "ui/WindowTVL.h"

#include <QPointer>

// The release-notes window: one HTML viewer filling a floating window that
// stays above the document windows. CoreWhiteLabel::ShowReleaseNotes finds the
// page, makes the window and loads the page; the window adds no logic of its
// own. Not listed in the Window menu, since it is not a document window.
class wndVersionHistory : public WindowTVL {
    Q_OBJECT
public:
    explicit wndVersionHistory(QWidget* parent = nullptr);

    HTMLViewerTVL* htmlMessage() const { return m_htmlMessage; }

    // Whether the class handles the named event (letter case ignored).
    bool IsEventImplemented(const QString& eventName) const;

private:
    QPointer<HTMLViewerTVL> m_htmlMessage;
};
