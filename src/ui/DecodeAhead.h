#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// Pictures read ahead on worker threads: a file asked for early (while the
// program sets itself up) is decoded in the background, and the first reader of
// that file takes the result instead of reading the file again. Start and Take
// are called on the main thread only; the workers only decode.
namespace DecodeAhead {

struct Result {
    QImage image;
    // The file as it was when the worker read it.
    QDateTime modified;
    qint64 size = -1;
};

// Starts decoding `file` with `decode` on a worker thread; nothing when the
// file is already being read ahead.
void Start(const QString& file, std::function<QImage(const QString& file)> decode);
// The result for `file`, waiting for the worker when it is still busy; nothing
// when no read-ahead was started. A result is handed out once.
std::optional<Result> Take(const QString& file);
// Waits until the worker has read everything asked of it.
void WaitForAll();

} // namespace DecodeAhead
