#pragma once

#include <QByteArray>
#include <QString>

namespace FolderItemExtension {

// The file and XML helpers report a failure either in a message box or in the
// debug log, as their caller asks.
void ReportFileProblem(const QString& text, bool show);

// A save of `destination` that failed with the system error `err`: the debug
// log gets `technical` (codes and full paths, for whoever reads the log); when
// `show`, the box says in plain words which file and why (SaveFailureText).
void ReportSaveFailure(const QString& destination, int err, const QString& technical, bool show);
// "The file "name" could not be saved.", two line ends and the reason.
QString SaveFailureText(const QString& destination, int err);

// The last part of a path, as a message names a file or folder: a name too
// long to read in a box keeps its start and its end.
QString NameForMessage(const QString& path);

// Writes the whole content into a temporary file that GetTempFolderItemTVL made,
// truncating it. Gives 0, or the system error number after removing the file.
int WriteTempFileContent(const QString& temp, const QByteArray& content);

// ApplyTempFile for a temporary file the caller made for this save alone: a
// save that fails removes it too, before the box says so, as the old
// destination is still in place and the file would only pile up in the
// temporary folder.
bool ApplyOwnTempFile(const QString& temp, const QString& destination, bool quiet);

// The platform's line end; failure texts are a header, two of these and a detail.
inline constexpr char kEOL[] = "\n";

} // namespace FolderItemExtension
