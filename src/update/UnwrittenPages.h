#pragma once

#include <QString>

// The maker's pages, the release notes and an announcement, are shown from
// the temporary folder (HTMLViewerTVL::LoadTemporaryPageTVL). When that folder
// takes no page, the player is told so in one box that names the folder, as a
// failed save names its own.
namespace CoreWhiteLabel {

// A page that could not be written with the system error `err`: shows "Could
// not write the temporary HTML page." with the reason naming the temporary
// folder, and gives that reason for the caller to say in the page's place.
// The box comes once per start for one reason: at start-up the release notes
// and an announcement arrive together and fail together, and a second box
// would only repeat the first; later failures go to the debug log alone.
QString ReportUnwrittenPage(int err);

} // namespace CoreWhiteLabel
