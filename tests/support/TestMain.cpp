#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test program runs inside a QApplication (offscreen) with its own empty
// home and XDG folders, so no test reads or writes the real user's settings.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_STATE_HOME", (home.path() + "/.local/state").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    // Temporary files too: a failed save keeps its temporary file on purpose,
    // and a test run must not leave such files in the system's folder.
    QDir(home.path()).mkdir(QStringLiteral("tmp"));
    qputenv("TMPDIR", (home.path() + "/tmp").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setOrganizationName("tavrelsw");
    QApplication::setApplicationName("ZorvathII");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
