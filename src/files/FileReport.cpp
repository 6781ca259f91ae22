#include "files/FileReport.h"

#include "base/DebugLog.h"
#include "ui/MsgBox.h"

namespace FolderItemExtension {

void ReportFileProblem(const QString& text, bool show)
{
    if (show)
        CoreBasicUI::MsgBoxTVL(text);
    else
        CoreBasicUI::DebugLogTVL(text);
}

} // namespace FolderItemExtension
