#include "update/UnwrittenPages.h"

#include "base/DebugLog.h"
#include "files/FileReport.h"
#include "ui/HTMLViewerTVL.h"
#include "ui/MsgBox.h"

#include <QSet>

namespace CoreWhiteLabel {

QString ReportUnwrittenPage(int err)
{
    static QSet<QString> told;
    const QString reason = FolderItemExtension::SaveFolderReason(HTMLViewerTVL::TemporaryPagesFolder(), err);
    const QString text = QStringLiteral("Could not write the temporary HTML page.") + FolderItemExtension::kEOL
                         + FolderItemExtension::kEOL + reason;
    if (told.contains(text)) {
        CoreBasicUI::DebugLogTVL(text);
        return reason;
    }
    // Marked before the box shows: the second page fails while the first box
    // waits for the player.
    told.insert(text);
    CoreBasicUI::MsgBoxTVL(text);
    return reason;
}

} // namespace CoreWhiteLabel
