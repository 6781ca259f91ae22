#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class ThreadTVL;

// Small system services the whole program shares, and the module state that
// start-up fills in.
namespace GlobalMethods {

// The program's one shared random source; made by start-up, none before.
inline std::unique_ptr<QRandomGenerator> MasterRandom;
// The user's real home folder (absolute path), filled by UserHomeActualTVL or by
// start-up (which may replace it with the folder of the home bookmark).
inline QString xHomeStatic;
// The home folder's URL on which start-up started access, and whether that worked.
inline QUrl xHomeURL;
inline bool xHomeWasAccessed = false;

// The in-memory debug log, newest line first.
QStringList DebugLog();

// Tolerant Boolean reading: empty text, "false"/"no"/"off" (any case) and numbers
// equal to 0 (also as text) are False, everything else is True.
bool CBool(const QVariant& value);

// Compares the first three numbers of two dotted versions: 1 when a is later, -1
// when earlier, 0 when equal. Missing numbers count 0; "2.0b3" reads 2.0.0.
qint64 CompareVersions(const QString& a, const QString& b);

// Every caller asks about a version of the original platform that this build
// treats as met, so the answer is always true.
bool IsAtLeastOSVersion(const QString& version);

// "12.0.0", or with the OS name first: "Debian GNU/Linux 12.0.0".
QString GetSystemVersion(bool numbersOnly);

// Debugging mode as read once at start-up (a change takes effect at next launch).
bool DebuggingEnabledTVL();

// True when the environment marks an application sandbox (logged on every call).
bool IsSandboxed();

// The user's real home folder, cached in xHomeStatic; "" when it cannot be found
// (then the next call tries again).
QString UserHomeActualTVL();

// Stops a worker from outside: a running one is asked to stop, a paused or
// sleeping one is resumed and asked to stop, an ended one is left alone.
void KillExternalTVL(ThreadTVL* thread);

// The application's display name; "Zorvath II" when none is set.
QString GetBundleName();

// Height in points of a window's menu bar as the style draws it.
int GetMenuBarHeight();

// Ends the application at once, without questions: the event loop quits as soon as
// it runs (also when it has not started yet).
void ForceQuit();
// Test seam: called in place of the quit while set.
void SetForceQuitHandlerForTests(std::function<void()> handler);

// Returns the size unchanged; the font name plays no part here.
int Win32FixFontSize(const QString& fontName, int size);

// Returns the text unchanged.
QString LiteralAsStringTVL(const QString& text);

} // namespace GlobalMethods
