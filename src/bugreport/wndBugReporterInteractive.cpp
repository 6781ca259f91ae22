#include "bugreport/wndBugReporterInteractive.h"

wndBugReporterInteractive::wndBugReporterInteractive(QWidget* parent)
    : WindowTVL(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    SetFrameTypeTVL(FrameType::Document);
    setWindowTitle(QString());
    SetHasCloseBoxTVL(true);
    SetHasMinimizeBoxTVL(true);
    SetHasMaximizeBoxTVL(true);
    m_panel = new ccBugReporter(this);
    m_panel->setObjectName(QStringLiteral("myBugReporter"));
    setCentralWidget(m_panel);
    setMinimumSize(ccBugReporter::kDesignWidth, ccBugReporter::kDesignHeight);
    setMaximumSize(32000, 32000);
    resize(ccBugReporter::kDesignWidth, ccBugReporter::kDesignHeight);
    SetResizeableTVL(true);
}

void wndBugReporterInteractive::Closing()
{
    if (m_panel)
        m_panel->Event_Closing();
}
