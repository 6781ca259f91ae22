/*
 * Answers small questions about the program and its system, and ends workers or the program
 * itself. The state shared here is the home folder in xHomeStatic, which start-up may also fill,
 * and the quit handler, which ForceQuit and its setter reach through one accessor. A home lookup
 * that the cache cannot answer runs the sandbox check, which writes its log line again inside a
 * sandbox.
 */
#include "util/GlobalMethods.h"

#include "base/DebugLog.h"
#include "base/StartupState.h"
#include "platform/ResourceLookup.h"
#include "platform/SystemInfo.h"
#include "util/ThreadTVL.h"
#include "util/UniversalExtension.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMetaObject>
#include <QMutex>

namespace GlobalMethods {
namespace {

// Returns a reference to one static object, so the handler stored by the setter is the one
// ForceQuit calls.
std::function<void()>& ForceQuitHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

QStringList DebugLog()
{
    return CoreBasicUI::DebugLogLines();
}

bool CBool(const QVariant& value)
{
    // The value is judged by its text, so the number 0.0 and the text " 0.00 " both reach the
    // numeric test. An invalid or null value leaves the text empty and reads as False.
    QString text;
    if (value.metaType().id() == QMetaType::Bool)
        text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    else if (value.isValid() && !value.isNull())
        text = value.toString();
    if (text.isEmpty())
        return false;
    for (const char* word : {"false", "no", "off"}) {
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return false;
    }
    bool numeric = false;
    const double number = text.trimmed().toDouble(&numeric);
    if (numeric && number == 0.0)
        return false;
    return true;
}

qint64 CompareVersions(const QString& a, const QString& b)
{
    QList<qint64> left = UniversalExtension::SplitIntegerArrayTVL(a, QStringLiteral("."));
    QList<qint64> right = UniversalExtension::SplitIntegerArrayTVL(b, QStringLiteral("."));
    left.resize(3, 0);
    right.resize(3, 0);
    for (int i = 0; i < 3; ++i) {
        if (left[i] > right[i])
            return 1;
        if (left[i] < right[i])
            return -1;
    }
    return 0;
}

bool IsAtLeastOSVersion(const QString& version)
{
    Q_UNUSED(version);
    return true;
}

QString GetSystemVersion(bool numbersOnly)
{
    const SystemInfo::OSVersion v = SystemInfo::OSVersionNumbers();
    const QString numbers = QStringLiteral("%1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Patch);
    if (numbersOnly)
        return numbers;
    return SystemInfo::OSName() + u' ' + numbers;
}

bool DebuggingEnabledTVL()
{
    // Start-up reads the preference once; asking never touches the store.
    return Startup::CachedDebugMode;
}

bool IsSandboxed()
{
    if (!qEnvironmentVariableIsSet("APP_SANDBOX_CONTAINER_ID"))
        return false;
    CoreBasicUI::DebugLogTVL(QStringLiteral(
        "This app is Sandboxed. Please report any errors to us directly or turn Sandboxing off if any errors persist."));
    return true;
}

QString UserHomeActualTVL()
{
    if (!xHomeStatic.isEmpty())
        return xHomeStatic;
    QString home;
    if (IsSandboxed()) {
        // Inside a sandbox $HOME points into the container; the password database
        // still names the real folder, walked down from the root folder.
        const QStringList parts = SystemInfo::PasswdHomeFolder().split(u'/', Qt::SkipEmptyParts);
        // An empty path, or "/" alone, yields no parts and leaves home empty; "/home/user" yields
        // the steps "home" and "user".
        if (!parts.isEmpty())
            home = FolderItemExtension::GetSubFolderItemTVL(QStringLiteral("/"), parts);
    } else {
        home = QDir::homePath();
    }
    xHomeStatic = home;
    return home;
}

void KillExternalTVL(ThreadTVL* thread)
{
    if (!thread)
        return;
    switch (thread->ThreadState()) {
    case ThreadTVL::State::Running:
        thread->Stop();
        break;
    case ThreadTVL::State::Paused:
    case ThreadTVL::State::Sleeping:
        // Ask to stop before waking the worker: woken first, it could run on
        // past its pause before the stop request is seen.
        thread->Stop();
        thread->Resume();
        break;
    case ThreadTVL::State::Waiting:
    case ThreadTVL::State::NotRunning:
        break;
    }
}

QString GetBundleName()
{
    const QString name = QGuiApplication::instance() ? QGuiApplication::applicationDisplayName() : QString();
    // Qt hands back the application name when no display name was set, so a match counts as unset.
    // A display name set to that same text gives the fallback too.
    if (name.isEmpty() || name == QCoreApplication::applicationName())
        return QStringLiteral("Zorvath II");
    return name;
}

int GetMenuBarHeight()
{
    // Widgets need a QApplication; a console or plain GUI application object gives 0.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    QMenuBar bar;
    // The bar is never shown; one menu gives it an item to measure, as an empty bar would not have
    // the usual height.
    bar.addMenu(QStringLiteral("File"));
    return bar.sizeHint().height();
}

void ForceQuit()
{
    if (const auto& handler = ForceQuitHandler()) {
        handler();
        return;
    }
    // The call is queued because quit() has no effect before the event loop runs; a posted call
    // waits for it. Without an application object nothing happens.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void SetForceQuitHandlerForTests(std::function<void()> handler)
{
    // An empty function removes the handler and brings the real quit back.
    ForceQuitHandler() = std::move(handler);
}

int Win32FixFontSize(const QString& fontName, int size)
{
    Q_UNUSED(fontName);
    return size;
}

QString LiteralAsStringTVL(const QString& text)
{
    return text;
}

} // namespace GlobalMethods
