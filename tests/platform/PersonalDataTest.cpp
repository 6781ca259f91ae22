#include "platform/PersonalData.h"
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

TEST(PersonalData, ScrubReplacesHomesAndWholeNamesOnly)
{
    const QStringList homes = {"/home/ann", "/home/ann/work"};
    const QStringList names = {"ann", "Ann Example", "annbox", ""};
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/home/ann/work/game/zorvath2", "~/game/zorvath2"},
        {"saved /home/ann/x.zv2", "saved ~/x.zv2"},
        {"user ann logged in on annbox", "user (omitted) logged in on (omitted)"},
        {"By Ann Example.", "By (omitted)."},
        {"ANN", "(omitted)"},
        // Not a whole word: left alone.
        {"planner annual", "planner annual"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersonalData::Scrub(QString::fromUtf8(c.in), homes, names), QString::fromUtf8(c.out)) << c.in;
}

TEST(PersonalData, TheRunningSystemsOwnValuesAreScrubbed)
{
    const QString text = PersonalData::HomeFolders().join(" ") + " " + PersonalData::LoginName() + " "
                         + PersonalData::HostName();
    const QString scrubbed = PersonalData::Scrub(text);
    for (const QString& home : PersonalData::HomeFolders())
        EXPECT_FALSE(scrubbed.contains(home)) << scrubbed.toStdString();
    if (!PersonalData::HostName().isEmpty()) {
        EXPECT_FALSE(scrubbed.contains(PersonalData::HostName(), Qt::CaseInsensitive));
    }
}

TEST(PersonalData, ANameThatIsAWordOfTheSystemsOwnNameIdentifiesNobody)
{
    // Many installs keep the distribution's or the kernel's name as host name.
    const QString osWord = SystemInfo::OSName().section(' ', 0, 0).toLower();
    const QString kernelWord = SystemInfo::KernelDescription().section(' ', 0, 0).toUpper();
    ASSERT_FALSE(osWord.isEmpty());
    PersonalData::SetNamesForTests({osWord, "annbox", kernelWord, "Ann Example"});
    const QStringList names = PersonalData::IdentifyingNames();
    const QString scrubbed = PersonalData::Scrub(SystemInfo::OSName() + " on annbox by Ann Example");
    PersonalData::SetNamesForTests({});

    EXPECT_EQ(names, QStringList({"annbox", "Ann Example"}));
    EXPECT_EQ(scrubbed, SystemInfo::OSName() + " on (omitted) by (omitted)");
}
