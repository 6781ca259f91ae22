#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Stands in for the desktop's metadata search, which Linux lacks, for the one
// form of query that needs no index: files and folders whose name matches a
// pattern, somewhere under a folder.
//
//     kMDItemFSName == "*.crash"       the name matches; * stands for any run of
//     kMDItemFSName == '*.crash'c      characters, \ takes the next one as it is;
//                                      a trailing c ignores case
//
// Any other expression gives no query (IsValid() is false). The search runs on
// a thread of its own: Execute() starts it, IsGatheringComplete() tells when it
// has walked the whole folder, Stop() ends it early and keeps what was found.
// Hidden entries are skipped and linked folders are not entered, so a link
// cannot lead the walk round in a circle.
class FileNameQuery {
public:
    explicit FileNameQuery(const QString& expression);
    // Stops a search still running and waits for its thread.
    ~FileNameQuery();
    FileNameQuery(const FileNameQuery&) = delete;
    FileNameQuery& operator=(const FileNameQuery&) = delete;

    bool IsValid() const;
    // The folder to search; without one the search covers the home folder.
    void SetSearchScope(const QString& folder);
    // Starts gathering. False when there is no query, a search was started
    // before, or the scope is not a folder that can be read.
    bool Execute();
    bool IsGatheringComplete() const;
    // Ends the search and waits for its thread; the results stay readable.
    void Stop();
    // The paths found so far, sorted.
    QStringList Results() const;

private:
    struct Search;
    std::unique_ptr<Search> search_;
};
