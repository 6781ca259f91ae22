/*
 * Makes the reporter panel the window's whole content and tells it when the window closes.
 */
#include "bugreport/wndBugReporterBase.h"

wndBugReporterBase::wndBugReporterBase(QWidget* parent)
    : WindowTVL(parent)
{
    m_panel = new ccBugReporter(this);
    m_panel->setObjectName(QStringLiteral("myBugReporter"));
    setCentralWidget(m_panel);
}

void wndBugReporterBase::Closing()
{
    if (m_panel)
        m_panel->Event_Closing();
}
