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
// Why no file could be made in `folder` (the system error `err`), in plain
// words that name the folder really at fault: the first one missing on the way,
// or the one full, read-only or closed to the user.
QString SaveFolderReason(const QString& folder, int err);
// Why nothing can be saved in `folder` (SaveFolderReason), or nothing when a
// file can be made there. Only making one tells: a folder may be there and
// open to the user and still take no files, as those of /proc.
QString SaveFolderProblem(const QString& folder);

// The last part of a path, as a message names a file or folder: a name too
// long to read in a box keeps its start and its end.
QString NameForMessage(const QString& path);

// The file a save of `destination` really writes: through a symbolic link, the
// file the link points to, whose folder then takes the temporary file and the
// rename, so the link stays a link; else `destination`, absolute and cleaned.
// The save dialog asks this folder whether it takes files, so that what it
// lets through is what the save can do.
QString FileWrittenBySave(const QString& destination);

// Makes the temporary file a save of `destination` writes into: in the folder
// the finished file is renamed into (that of the file a symbolic link points
// to), so that a save needs room and permission there and nowhere else. Gives
// the file, or "" with the system error number in `err`.
QString MakeSaveTempFile(const QString& destination, int& err);

// Writes the whole content into a temporary file that GetTempFolderItemTVL or
// MakeSaveTempFile made, truncating it. Gives 0, or the system error number
// after removing the file.
int WriteTempFileContent(const QString& temp, const QByteArray& content);

// "Error Number: ", "Error Message: " and "File: " lines of a system error met
// on the file `path`, for the debug log.
QString SystemErrorDetail(int err, const QString& path);

// ApplyTempFile for a temporary file the caller made for this save alone: one
// from MakeSaveTempFile is renamed into place as it is, without a copy; a save
// that fails removes it, before the box says so, as the old destination is
// still in place and the file would only pile up.
bool ApplyOwnTempFile(const QString& temp, const QString& destination, bool quiet);

// The debug log's first words on a save that failed, by what failed.
struct SaveFailureTexts {
    QString noTempFile; // no temporary file could be made beside the destination
    QString notWritten; // the content could not be written into it
};

// Saves `content` as `destination`: written into a temporary file made beside
// it (MakeSaveTempFile) and renamed into place (ApplyOwnTempFile). A failure
// goes to the debug log with its text and the system error's details, and to
// a box in plain words unless `quiet`; its temporary file is removed.
bool SaveContentBesideTVL(const QString& destination, const QByteArray& content, bool quiet,
                          const SaveFailureTexts& texts);

// The platform's line end; failure texts are a header, two of these and a detail.
inline constexpr char kEOL[] = "\n";

} // namespace FolderItemExtension
