#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

// Runs one command-line tool to its end and hands back what it wrote and its exit
// status. The tool is started directly with an argument list (never through a
// shell) and waited for on the calling thread in short slices, so a worker that is
// asked to stop ends the tool at once; an overall time limit ends a tool that
// hangs. Meant for worker threads (ThreadTVL); on the main thread it blocks.
class NSTaskTVL {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeLimit {std::chrono::seconds(120)};

    // Returns the exit status (-1 when the tool could not run to its end) and puts
    // the output into result: the standard output, or the standard error when the
    // status is not 0 and the standard output is empty, or a failure message.
    static qint64 Run(const QString& toolPath, const QStringList& args, QString& result, bool asText,
                      std::chrono::milliseconds timeLimit = kDefaultTimeLimit, qint64 outputLimitBytes = 0);

    // Runs the tool on this runner; afterwards Result, ResultBytes, ErrorCode and
    // HadError hold the outcome.
    void Run(const QString& toolPath, const QStringList& args, bool asText);

    // With asText: UTF-8 text with "\n" line ends. Without: the bytes one to one
    // (each byte as the character of the same code; ResultBytes holds them as-is).
    QString Result;
    QByteArray ResultBytes;
    QString ErrorText;
    qint64 ErrorCode = 0;
    // True when the tool was missing, could not start, hung past the time limit,
    // wrote more than the output limit or was ended because its worker stopped.
    bool HadError = false;
    std::chrono::milliseconds TimeLimit = kDefaultTimeLimit;
    // The most bytes the tool may write to each of its two outputs; a tool that
    // writes more is ended. 0: no limit.
    qint64 OutputLimitBytes = 0;

    // The message for a tool path that names no file.
    static QString ToolNotFoundMessage(const QString& toolPath);
};
