/*
 * Matches file names below a folder against a pattern on a worker thread. The constructor turns
 * the expression into an anchored regular expression, Execute starts Search::Walk, and Results
 * copies what has been found so far. Caller and worker share one Search: the list is guarded by
 * its mutex and the two flags are atomic. Set the scope before Execute, which starts at most one
 * search per object.
 */
#include "platform/FileNameQuery.h"

#include "platform/CrashSignalHandler.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

const QLatin1String kNameAttribute("kMDItemFSName");

// The name pattern of `kMDItemFSName == "pattern"` (with an optional trailing
// c), as an anchored expression; nothing for any other form.
std::optional<QRegularExpression> NamePattern(const QString& expression)
{
    const QString text = expression.trimmed();
    if (!text.startsWith(kNameAttribute))
        return std::nullopt;
    qsizetype i = kNameAttribute.size();
    auto skipSpaces = [&] {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
    };
    skipSpaces();
    if (text.mid(i, 2) != QLatin1String("=="))
        return std::nullopt;
    i += 2;
    skipSpaces();
    if (i >= text.size() || (text.at(i) != QLatin1Char('"') && text.at(i) != QLatin1Char('\'')))
        return std::nullopt;
    const QChar quote = text.at(i++);
    QString pattern;
    bool closed = false;
    while (i < text.size()) {
        const QChar c = text.at(i++);
        if (c == quote) {
            closed = true;
            break;
        }
        // Everything but a bare * is escaped, so other regular expression characters match
        // themselves: `a\*b*` becomes `a\*b.*`.
        if (c == QLatin1Char('\\') && i < text.size())
            pattern += QRegularExpression::escape(QString(text.at(i++)));
        else if (c == QLatin1Char('*'))
            pattern += QLatin1String(".*");
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    if (!closed)
        return std::nullopt;
    // Lets * cover a newline too, which Linux file names may contain.
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    const QString flags = text.mid(i);
    // The c must follow the quote directly; `"x" c` is refused.
    if (flags == QLatin1String("c"))
        options |= QRegularExpression::CaseInsensitiveOption;
    else if (!flags.isEmpty())
        return std::nullopt;
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), options);
}

} // namespace

// pattern and scope are settled before the thread starts and only read by it, so they need no
// lock.
struct FileNameQuery::Search {
    std::optional<QRegularExpression> pattern;
    QString scope = QDir::homePath();
    QMutex mutex;
    QStringList found; // guarded by mutex
    std::atomic<bool> cancel {false};
    std::atomic<bool> complete {false};
    std::unique_ptr<QThread> thread;

    void Walk()
    {
        QDirIterator it(scope, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        // Checked before each entry, so a cancelled walk ends after the step in progress.
        while (!cancel.load() && it.hasNext()) {
            const QString path = it.next();
            if (pattern->match(it.fileName()).hasMatch()) {
                QMutexLocker lock(&mutex);
                found << path;
            }
        }
        // Set after the last append, so Results called once this is seen has the full list. It is
        // also set when the walk was cancelled.
        complete = true;
    }
};

FileNameQuery::FileNameQuery(const QString& expression) : search_(std::make_unique<Search>())
{
    search_->pattern = NamePattern(expression);
}

FileNameQuery::~FileNameQuery()
{
    // The worker holds a plain pointer to the Search, so it must have ended before search_ is
    // freed.
    Stop();
}

bool FileNameQuery::IsValid() const
{
    return search_->pattern.has_value() && search_->pattern->isValid();
}

void FileNameQuery::SetSearchScope(const QString& folder)
{
    if (!search_->thread)
        search_->scope = folder;
}

bool FileNameQuery::Execute()
{
    // The thread object is kept after the walk ends, which rules out a second run.
    if (!IsValid() || search_->thread)
        return false;
    const QFileInfo scope(search_->scope);
    if (!scope.isDir() || !scope.isReadable())
        return false;
    Search* search = search_.get();
    search_->thread.reset(QThread::create([search] {
        // A crash on this thread leaves a crash file as it does on the others.
        const CrashSignalHandler::ThreadSignalStack signalStack;
        search->Walk();
    }));
    search_->thread->start();
    return true;
}

bool FileNameQuery::IsGatheringComplete() const
{
    return search_->complete.load();
}

void FileNameQuery::Stop()
{
    // Never reset: an Execute after Stop still starts a thread, but its walk ends at once with
    // nothing found.
    search_->cancel = true;
    if (search_->thread)
        search_->thread->wait();
}

QStringList FileNameQuery::Results() const
{
    QStringList results;
    {
        QMutexLocker lock(&search_->mutex);
        results = search_->found;
    }
    // Sorts the copy outside the lock, so the walk is held up only while copying.
    std::sort(results.begin(), results.end());
    return results;
}
