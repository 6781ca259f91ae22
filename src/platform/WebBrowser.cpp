#include "platform/WebBrowser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace WebBrowser {
namespace {

// A browser started in front of its opener (xdg-open without a desktop of its
// own runs the browser and waits for it) shows its window well within this;
// an opener that finds no browser ends well within it too.
constexpr int kStillRunningAfterMs = 5000;

int& stillRunningAfterOverride()
{
    static int milliseconds = 0;
    return milliseconds;
}

void reportLater(std::function<void(const Outcome&)> done, Outcome outcome)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), outcome] { done(outcome); }, Qt::QueuedConnection);
}

} // namespace

void Open(const QUrl& url, std::function<void(const Outcome&)> done)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    QStringList arguments{address};
    if (program.isEmpty()) {
        program = QStandardPaths::findExecutable(QStringLiteral("gio"));
        arguments = QStringList{QStringLiteral("open"), address};
    }
    if (program.isEmpty()) {
        reportLater(std::move(done), {false, QStringLiteral("neither xdg-open nor gio is installed")});
        return;
    }

    // Not owned by anything: an opener that still runs (with the browser in
    // front of it) when the program quits is left running, where an owner
    // would kill it; once it has ended, it deletes itself.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    // Never read: a browser in front of its opener would block once a pipe
    // of ours filled up.
    process->setProcessChannelMode(QProcess::ForwardedChannels);

    auto reported = std::make_shared<bool>(false);
    auto report = [done = std::move(done), reported](const Outcome& outcome) {
        if (*reported)
            return;
        *reported = true;
        done(outcome);
    };
    const QString name = QFileInfo(program).fileName();
    QObject::connect(process, &QProcess::finished, process,
                     [process, report, name](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && code == 0)
                             report({true, {}});
                         else if (status == QProcess::NormalExit)
                             report({false, QStringLiteral("%1 ended with exit code %2").arg(name).arg(code)});
                         else
                             report({false, QStringLiteral("%1 crashed").arg(name)});
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report, name](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        report({false, QStringLiteral("%1 could not be started: %2").arg(name, process->errorString())});
        process->deleteLater();
    });
    const int wait = stillRunningAfterOverride() > 0 ? stillRunningAfterOverride() : kStillRunningAfterMs;
    QTimer::singleShot(wait, process, [report] { report({true, {}}); });
    process->start();
}

void SetStillRunningAfterForTests(int milliseconds)
{
    stillRunningAfterOverride() = milliseconds;
}

} // namespace WebBrowser
