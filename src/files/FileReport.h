#pragma once

#include <QByteArray>
#include <QString>

namespace FolderItemExtension {

// The file and XML helpers report a failure either in a message box or in the
// debug log, as their caller asks.
void ReportFileProblem(const QString& text, bool show);

// Writes the whole content into a temporary file that GetTempFolderItemTVL made,
// truncating it. Gives 0, or the system error number after removing the file.
int WriteTempFileContent(const QString& temp, const QByteArray& content);

// The platform's line end; failure texts are a header, two of these and a detail.
inline constexpr char kEOL[] = "\n";

} // namespace FolderItemExtension
