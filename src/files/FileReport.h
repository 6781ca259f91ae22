#pragma once

#include <QString>

namespace FolderItemExtension {

// The file and XML helpers report a failure either in a message box or in the
// debug log, as their caller asks.
void ReportFileProblem(const QString& text, bool show);

// The platform's line end; failure texts are a header, two of these and a detail.
inline constexpr char kEOL[] = "\n";

} // namespace FolderItemExtension
