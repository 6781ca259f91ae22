#include "files/FileReport.h"

#include "core/DebugLog.h"

#if __has_include("core/CoreBasicUI.h")
#include "core/CoreBasicUI.h"
#define ZV_HAVE_MSGBOX 1
#endif

namespace FolderItemExtension {

void ReportFileProblem(const QString& text, bool show)
{
#ifdef ZV_HAVE_MSGBOX
    if (show) {
        CoreBasicUI::MsgBoxTVL(text);
        return;
    }
#else
    Q_UNUSED(show);
#endif
    CoreBasicUI::DebugLogTVL(text);
}

} // namespace FolderItemExtension
