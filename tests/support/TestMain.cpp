#include "support/PrivateTestFolders.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test program runs inside a QApplication (offscreen) with its own empty
// home and XDG folders, so no test reads or writes the real user's settings.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    UsePrivateTestFolders(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setOrganizationName("tavrelsw");
    QApplication::setApplicationName("ZorvathII");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
