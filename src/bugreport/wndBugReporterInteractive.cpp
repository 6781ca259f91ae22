/*
 * Sets up a document window that gets no smaller than the panel's design size.
 */
#include "bugreport/wndBugReporterInteractive.h"

wndBugReporterInteractive::wndBugReporterInteractive(QWidget* parent)
    : wndBugReporterBase(parent)
{
    SetUpFrameTVL(FrameType::Document, QString(), true, true, true);
    const QSize design(ccBugReporter::kDesignWidth, ccBugReporter::kDesignHeight);
    SetSizesTVL(design, design);
}
