/*
 * Starts a tool, then loops until it ends, collecting both outputs and checking the size limit,
 * the stop request and the deadline on each turn. A run that breaks off goes through one failure
 * path, which puts a message in place of the output and sets the code to -1. A run that reaches
 * its end reports the tool's own exit code and leaves HadError false, even when that code is not
 * 0. Each run first clears the previous outcome, so a runner can be used again.
 */
#include "util/NSTaskTVL.h"

#include "util/ThreadTVL.h"
#include "util/UniversalExtension.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMetaEnum>
#include <QProcess>
#include <QRegularExpression>

namespace {

constexpr int kSliceMs = 10;

QString AsText(const QByteArray& bytes, bool asText)
{
    if (!asText)
        return QString::fromLatin1(bytes);
    QString text = UniversalExtension::EnsureUTF8EncodingTVL(bytes);
    // Pairs go first; if single "\r" were replaced before them, each "\r\n" would become two line
    // ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString ErrorName(QProcess::ProcessError error)
{
    return QString::fromLatin1(QMetaEnum::fromType<QProcess::ProcessError>().valueToKey(error));
}

} // namespace

QString NSTaskTVL::ToolNotFoundMessage(const QString& toolPath)
{
    return QStringLiteral("Failed to execute the command was the tool was not found: ") + toolPath;
}

qint64 NSTaskTVL::Run(const QString& toolPath, const QStringList& args, QString& result, bool asText,
                      std::chrono::milliseconds timeLimit, qint64 outputLimitBytes)
{
    NSTaskTVL task;
    task.TimeLimit = timeLimit;
    task.OutputLimitBytes = outputLimitBytes;
    task.Run(toolPath, args, asText);
    result = task.Result;
    return task.ErrorCode;
}

void NSTaskTVL::Run(const QString& toolPath, const QStringList& args, bool asText)
{
    Result.clear();
    ResultBytes.clear();
    ErrorText.clear();
    ErrorCode = 0;
    HadError = false;

    auto fail = [this](const QString& message) {
        Result = message;
        ResultBytes = message.toUtf8();
        ErrorCode = -1;
        HadError = true;
    };

    const QFileInfo info(toolPath);
    // A relative path is refused rather than looked up, so a bare tool name ends here as not
    // found.
    if (toolPath.isEmpty() || !info.isAbsolute() || !info.exists()) {
        fail(ToolNotFoundMessage(toolPath));
        return;
    }

    QProcess process;
    process.setProgram(toolPath);
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A tool that reads its input meets the end of it at once instead of waiting for text that
    // never comes.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1) || process.error() == QProcess::FailedToStart) {
        fail(process.errorString() + QStringLiteral("\n\n") + ErrorName(process.error()));
        return;
    }

    // Wait in short slices: QProcess drains both pipes while it waits, so a tool
    // that writes a lot never stalls, and each slice looks at the worker's stop
    // request and the time limit.
    const ThreadTVL* worker = ThreadTVL::Current();
    // A time limit of 0 or less means no deadline. The clock starts only after the tool has
    // started.
    QDeadlineTimer deadline(TimeLimit.count() > 0 ? QDeadlineTimer(TimeLimit) : QDeadlineTimer::Forever);
    QByteArray outputBytes;
    QByteArray errorBytes;
    auto drain = [&] {
        outputBytes += process.readAllStandardOutput();
        errorBytes += process.readAllStandardError();
        // The limit holds for each output by itself: with 100, a tool may write 100 bytes to both,
        // but 101 on either one ends it.
        return OutputLimitBytes <= 0 || (outputBytes.size() <= OutputLimitBytes && errorBytes.size() <= OutputLimitBytes);
    };
    while (process.state() != QProcess::NotRunning) {
        if (!drain()) {
            process.kill();
            // Waiting after the kill lets the process really end before the QProcess object is
            // destroyed on return.
            process.waitForFinished(-1);
            fail(QStringLiteral("The tool wrote more than %1 bytes and was ended: %2").arg(OutputLimitBytes).arg(toolPath));
            return;
        }
        if (worker && worker->StopRequested()) {
            process.kill();
            process.waitForFinished(-1);
            fail(QStringLiteral("The tool was ended because its task was stopped: ") + toolPath);
            return;
        }
        if (deadline.hasExpired()) {
            process.kill();
            process.waitForFinished(-1);
            fail(QStringLiteral("The tool did not finish within %1 seconds and was ended: %2")
                     .arg(TimeLimit.count() / 1000.0)
                     .arg(toolPath));
            return;
        }
        // Returns early when the tool ends, so a short run does not sit out the slice; otherwise
        // the checks above come round about every 10 ms.
        process.waitForFinished(kSliceMs);
    }

    // The last wait may have read output after the loop's final drain, so the rest is collected
    // here and held to the same limit.
    if (!drain()) {
        fail(QStringLiteral("The tool wrote more than %1 bytes and was ended: %2").arg(OutputLimitBytes).arg(toolPath));
        return;
    }
    ResultBytes = outputBytes;
    Result = AsText(ResultBytes, asText);
    ErrorText = AsText(errorBytes, asText);

    ErrorCode = process.exitCode();
    // A tool that did not exit by itself (a signal) reports the reason, never 0.
    if (ErrorCode == 0 && process.exitStatus() != QProcess::NormalExit)
        ErrorCode = 2;
    // A tool that exits with 3 and writes "bad option" only to its standard error gives that text
    // as Result, and ErrorText keeps it as well.
    if (ErrorCode != 0 && Result.isEmpty()) {
        Result = ErrorText;
        ResultBytes = errorBytes;
    }
}
