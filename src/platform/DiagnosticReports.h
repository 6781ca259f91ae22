#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The folder of our own crash reports,
// $XDG_STATE_HOME/com.tavrelsw.ZorvathII/DiagnosticReports (mode 0700), and the
// files in it that are ours: regular files named "zorvath2_*.crash". Nothing
// else in the folder is ever listed or deleted. The folder and the app folder
// that holds it are never followed when they are symbolic links and never used
// when another user owns them (logged once a run); every use goes through a
// descriptor opened without following links.
namespace DiagnosticReports {

struct Report {
    QString path;
    // The modification time: Linux file systems often keep no creation time.
    QDateTime modified;
    qint64 size = 0;
};

// The handler writes a few KB; a file larger than this is not one of ours as
// written and is deleted unread.
inline constexpr qint64 kMaxReportBytes = 1024 * 1024;

// The folder's path (it need not exist).
QString FolderPath();
// Makes the folder (and its parents) when missing and gives it mode 0700;
// false when it cannot be made or is refused.
bool EnsureFolder();
// An open descriptor of the folder for the crash signal handler (made first
// when missing), or -1 when it cannot be made or is refused.
int OpenFolderDescriptor();

// Whether a file name is one of our crash files.
bool IsOwnReportName(const QString& fileName);
// Our crash files in the folder (symbolic links and folders left out), oldest
// first by modification time.
QList<Report> OwnReports();
// Deletes a file only when it is one of our crash files in the folder; true
// when it is gone afterwards. `error` gets "(<number>): <message>" on failure.
bool DeleteOwnReport(const QString& path, QString* error = nullptr);

// Test seam: another folder in place of the real one (empty: the real one).
void SetFolderForTests(const QString& folder);

} // namespace DiagnosticReports
