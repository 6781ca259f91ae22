/*
 * Compares the launcher entry, the MIME description and the icon in the source tree's desktop
 * folder with the ids and file type compiled into the program, so that changing one side alone
 * fails here. It needs no application fixture, only the file types set up first.
 */
#include "base/CoreFileTypes.h"
#include "base/ProductText.h"
#include "platform/DesktopApplications.h"

#include <QDomDocument>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

// The installed launcher entry and the saved-game type must agree with the
// program: the same id, the same MIME type, the same extension.
TEST(DesktopIntegration, LauncherAndSavedGameTypeAgreeWithTheProgram)
{
    // GameFile() is read below, so the file types are initialised before anything else.
    CoreFileTypes::_Initialize();
    const QString folder = QStringLiteral(ZV_SOURCE_DIR "/desktop/");

    const auto entry = DesktopApplications::ReadEntry(folder + ProductText::kApplicationId + ".desktop",
                                                      ProductText::kApplicationId);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Name, "Zorvath II");
    EXPECT_EQ(entry->Icon, ProductText::kApplicationId);
    EXPECT_TRUE(entry->Exec.startsWith("zorvath2 ")) << "run from PATH, with the documents as arguments";
    EXPECT_TRUE(entry->Exec.contains("%F"));

    // Read a second time as a plain INI file, where the MimeType key is reached through its
    // "Desktop Entry" group.
    QSettings desktop(folder + ProductText::kApplicationId + ".desktop", QSettings::IniFormat);
    EXPECT_TRUE(desktop.value("Desktop Entry/MimeType").toString().contains(CoreFileTypes::GameFile()->DesktopMimeType));

    QFile mimeFile(folder + ProductText::kApplicationId + ".mime.xml");
    ASSERT_TRUE(mimeFile.open(QIODevice::ReadOnly));
    QDomDocument mime;
    ASSERT_TRUE(mime.setContent(&mimeFile));
    const QDomElement type = mime.documentElement().firstChildElement("mime-type");
    EXPECT_EQ(type.attribute("type"), CoreFileTypes::GameFile()->DesktopMimeType);
    // The pattern is a star directly followed by Extensions, so the two must match to the
    // character.
    EXPECT_EQ(type.firstChildElement("glob").attribute("pattern"), "*" + CoreFileTypes::GameFile()->Extensions);
    EXPECT_TRUE(QFile::exists(folder + ProductText::kApplicationId + ".svg"));
}
