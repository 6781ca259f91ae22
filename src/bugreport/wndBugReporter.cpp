/*
 * Gives the crash window a movable modal frame and fixes it at the panel's design size.
 */
#include "bugreport/wndBugReporter.h"

wndBugReporter::wndBugReporter(QWidget* parent)
    : wndBugReporterBase(parent)
{
    SetUpFrameTVL(FrameType::MovableModal, QString(), false, false, false);
    setFixedSize(ccBugReporter::kDesignWidth, ccBugReporter::kDesignHeight);
    SetResizeableTVL(false);
}
