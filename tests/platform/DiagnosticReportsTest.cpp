/*
 * Checks where crash reports are kept and which folders are refused, on real directories built
 * under a temporary one. The first test drives the path through HOME and XDG_STATE_HOME, then
 * opens the folder and reads back the modes it was made with. The second sets the folder directly
 * and expects links and another user's folder to be turned down untouched. Environment and folder
 * setting are shared by the whole process, so each test resets what it changed before it ends.
 */
#include "platform/DiagnosticReports.h"

#include "base/DebugLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a link reports its own mode and not its target's. A failed lookup gives 0, which
// matches neither 0700 nor 0755, so a missing folder fails the comparison.
mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Version: 3.3 (zorvath2)\n");
}

} // namespace

TEST(DiagnosticReports, TheFolderLiesUnderTheStateHome)
{
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    QTemporaryDir temp;
    qputenv("HOME", QFile::encodeName(temp.path()));
    const struct {
        const char* state;
        QString folder;
    } cases[] = {
        {"/srv/state", "/srv/state/com.tavrelsw.ZorvathII/DiagnosticReports"},
        // Unset, empty or relative: the default under the home folder.
        {nullptr, temp.path() + "/.local/state/com.tavrelsw.ZorvathII/DiagnosticReports"},
        {"", temp.path() + "/.local/state/com.tavrelsw.ZorvathII/DiagnosticReports"},
        {"relative/state", temp.path() + "/.local/state/com.tavrelsw.ZorvathII/DiagnosticReports"},
    };
    for (const auto& c : cases) {
        // A null state means unset, while "" sets the variable to an empty value; both must lead
        // to the default.
        if (c.state)
            qputenv("XDG_STATE_HOME", c.state);
        else
            qunsetenv("XDG_STATE_HOME");
        EXPECT_EQ(DiagnosticReports::FolderPath(), c.folder) << (c.state ? c.state : "(unset)");
    }

    // Made on first use, private to the user, parents included.
    qunsetenv("XDG_STATE_HOME");
    const int fd = DiagnosticReports::OpenFolderDescriptor();
    // A failed EXPECT lets the test run on, so the environment is still restored below.
    EXPECT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(ModeOf(DiagnosticReports::FolderPath()), 0700u);
    EXPECT_EQ(ModeOf(temp.path() + "/.local/state/com.tavrelsw.ZorvathII"), 0700u);

    qputenv("HOME", savedHome);
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; isNull keeps the two apart.
    if (savedState.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", savedState);
}

TEST(DiagnosticReports, ALinkedOrForeignFolderIsNeverUsed)
{
    QTemporaryDir temp;
    // A folder elsewhere with a report in it, which a link would let us change.
    auto elsewhere = [&](const QString& path) {
        EXPECT_TRUE(QDir().mkpath(path));
        // Set explicitly because the umask affects what mkpath creates. A folder tightened to 0700
        // through the link would then show.
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
        Touch(path + "/zorvath2_2026-01-01-000000.crash");
    };
    auto expectRefused = [&](const QString& folder, const QString& target) {
        DiagnosticReports::SetFolderForTests(folder);
        CoreBasicUI::DebugLogClear();
        EXPECT_EQ(DiagnosticReports::OpenFolderDescriptor(), -1);
        // The second call must be refused too, yet add no second log line.
        EXPECT_EQ(DiagnosticReports::OpenFolderDescriptor(), -1);
        EXPECT_TRUE(DiagnosticReports::OwnReports().isEmpty());
        // Reports success although the folder is refused; the file check below proves nothing was
        // deleted.
        EXPECT_TRUE(DiagnosticReports::DeleteOwnReport(folder + "/zorvath2_2026-01-01-000000.crash"));
        // The target keeps its mode and its file; the refusal is logged once.
        EXPECT_EQ(ModeOf(target), 0755u);
        EXPECT_TRUE(QFile::exists(target + "/zorvath2_2026-01-01-000000.crash"));
        EXPECT_EQ(CoreBasicUI::DebugLogLines().filter("Crash reports: ").size(), 1)
            << CoreBasicUI::DebugLogLines().join("\n").toStdString();
    };

    {
        SCOPED_TRACE("the report folder is a link");
        elsewhere(temp.path() + "/target1");
        ASSERT_TRUE(QDir().mkpath(temp.path() + "/a/com.tavrelsw.ZorvathII"));
        ASSERT_TRUE(QFile::link(temp.path() + "/target1", temp.path() + "/a/com.tavrelsw.ZorvathII/DiagnosticReports"));
        expectRefused(temp.path() + "/a/com.tavrelsw.ZorvathII/DiagnosticReports", temp.path() + "/target1");
    }
    {
        SCOPED_TRACE("the app folder is a link");
        // The last path component is a real directory here, so checking it alone would miss the
        // link above it.
        elsewhere(temp.path() + "/target2/DiagnosticReports");
        ASSERT_TRUE(QDir().mkpath(temp.path() + "/b"));
        ASSERT_TRUE(QFile::link(temp.path() + "/target2", temp.path() + "/b/com.tavrelsw.ZorvathII"));
        expectRefused(temp.path() + "/b/com.tavrelsw.ZorvathII/DiagnosticReports",
                      temp.path() + "/target2/DiagnosticReports");
    }
    // Only root can give a folder to another user.
    if (::geteuid() == 0) {
        SCOPED_TRACE("another user's folder");
        const QString foreign = temp.path() + "/c/com.tavrelsw.ZorvathII/DiagnosticReports";
        elsewhere(foreign);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        expectRefused(foreign, foreign);
    }
    DiagnosticReports::SetFolderForTests({});
}
