/*
 * Checks what a bug report sends and how the answer is taken: the ordered form fields, the verdict
 * on a reply, the links that may be opened and the test of the e-mail address. The functions get
 * plain values and give plain values back, so no server or window is needed, and tables of cases
 * mark the borders.
 */
#include "bugreport/ReportForm.h"

#include "core/CorePreferences.h"

#include <gtest/gtest.h>

namespace {

QStringList Keys(const HTTPSocketTVL::FormFields& fields)
{
    QStringList keys;
    for (const auto& field : fields)
        keys << field.first;
    return keys;
}

// A missing field gives a text of its own, so that it cannot pass for a field that was sent empty.
QString Value(const HTTPSocketTVL::FormFields& fields, const QString& key)
{
    for (const auto& field : fields) {
        if (field.first == key)
            return field.second;
    }
    return "<absent>";
}

// These go out in this order whether or not the system information is ticked; the tick adds two
// more at the end.
const QStringList kElevenKeys = {"reporttype", "appname",  "appversion", "sysversion", "systemprofile",   "name",
                                 "email",      "subject",  "message",    "crashlog",   "contact_us_style"};

} // namespace

TEST(ReportForm, TheFieldsInOrderWithThePreferencesOnlyWhenTicked)
{
    ReportForm::Input input;
    input.email = " a@b.example ";
    input.systemProfile = "the profile";
    input.crashLog = "the log";

    HTTPSocketTVL::FormFields fields = ReportForm::Build(input);
    EXPECT_EQ(Keys(fields), kElevenKeys);
    EXPECT_EQ(Value(fields, "reporttype"), "bugreport");
    EXPECT_EQ(Value(fields, "appname"), "Zorvath II");
    EXPECT_EQ(Value(fields, "appversion"), "3.3");
    // The address is sent as typed, spaces included, although CheckEmail overlooks them.
    EXPECT_EQ(Value(fields, "email"), " a@b.example ");
    // The input does hold a profile, but without the tick the field goes out empty instead of
    // being dropped.
    EXPECT_EQ(Value(fields, "systemprofile"), "");
    EXPECT_EQ(Value(fields, "message"), "No information from the user provided.");
    EXPECT_EQ(Value(fields, "crashlog"), "the log");
    EXPECT_EQ(Value(fields, "contact_us_style"), "y");

    input.includeSystemInformation = true;
    // Three spaces count as a message and are sent as they are; the default sentence replaces just
    // an empty one.
    input.message = "   ";
    input.reporterStyle = 1;
    fields = ReportForm::Build(input);
    EXPECT_EQ(Keys(fields), kElevenKeys + QStringList({"filedata", "filename"}));
    EXPECT_EQ(Value(fields, "systemprofile"), "the profile");
    EXPECT_EQ(Value(fields, "message"), "   ");
    EXPECT_EQ(Value(fields, "contact_us_style"), "n");
    EXPECT_EQ(Value(fields, "filename"), "com.tavrelsw.ZorvathII.plist");
    // The preferences travel as Base64, broken by CR LF into lines of at most 76 characters, the
    // limit MIME sets. Joined and decoded, they must equal the export byte for byte.
    QString data = Value(fields, "filedata");
    for (const QString& line : data.split("\r\n"))
        EXPECT_LE(line.size(), 76);
    EXPECT_EQ(QByteArray::fromBase64(data.remove("\r\n").toLatin1()), CorePreferences::ExportReportablePreferences());
}

TEST(ReportForm, RepliesCountAsSuccessOnlyWith2xxAndALeadingSuccess)
{
    // Success needs both a 2xx status and "success" at the very start, leading spaces and case
    // aside, so "unsuccessful" fails. With status 302 the detail is the status sentence even if
    // there is a body, while a 500 shows its body with the tags taken out.
    const struct {
        qint64 status;
        const char* body;
        bool success;
        // The expected link where success is true, otherwise the expected detail.
        const char* linkOrDetail;
    } cases[] = {
        {200, "success https://x.example/r/1", true, "https://x.example/r/1"},
        {201, "  SUCCESS\n", true, ""},
        {200, "success one success two", true, "one"},
        {200, "unsuccessful", false, "unsuccessful"},
        {200, "error: success later", false, "error: success later"},
        {500, "success", false, "success"},
        {302, "", false, "The server answered with status 302."},
        {302, "success", false, "The server answered with status 302."},
        {500, "<html><b>Server</b> error</html>", false, "Server error"},
    };
    for (const auto& c : cases) {
        const ReportForm::Reply reply = ReportForm::Judge(c.status, QString::fromUtf8(c.body));
        EXPECT_EQ(reply.success, c.success) << c.body;
        EXPECT_EQ(c.success ? reply.link : reply.detail, QString::fromUtf8(c.linkOrDetail)) << c.body;
    }
    EXPECT_EQ(ReportForm::FailureDetail(QString(3000, 'x')).size(), 1000);
    // A surrogate without its pair, high or low, does not keep the tags in.
    for (const QChar surrogate : {QChar(0xD800), QChar(0xDC00)}) {
        EXPECT_EQ(ReportForm::FailureDetail("<html><b>Server" + QString(surrogate) + "</b> error</html>"),
                  "Server" + QString(QChar::ReplacementCharacter) + " error");
    }
    // Nor does the cut at the limit leave half of a pair.
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The pair would fill units 1000 and 1001, so a cut after 1000 falls between its halves; the
    // whole pair is dropped and 999 units remain.
    EXPECT_EQ(ReportForm::FailureDetail(QString(999, 'x') + pair + "y"), QString(999, 'x'));
}

TEST(ReportForm, OnlyHttpsLinksOnTheMakersServerMayBeOpened)
{
    const QString server = "https://www.tavrelsw.example";
    // The host has to match as a whole, though in any case: one that merely begins with the
    // server's name is refused. Plain http, a user name before the host or port 8443 also turns
    // down a link that is otherwise right.
    const struct {
        const char* link;
        bool viewable;
    } cases[] = {
        {"https://www.tavrelsw.example/report.php?id=4", true},
        {"https://WWW.TAVRELSW.EXAMPLE/r", true},
        {"http://www.tavrelsw.example/r", false},
        {"https://evil.example/r", false},
        {"https://www.tavrelsw.example.evil.example/r", false},
        {"https://user@www.tavrelsw.example/r", false},
        {"https://www.tavrelsw.example:8443/r", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportForm::IsViewableLink(QString::fromUtf8(c.link), server), c.viewable) << c.link;
}

TEST(ReportForm, TheEMailAddressIsCheckedForPresenceAndAnAtSign)
{
    // Surrounding white space is ignored, so a blank entry is reported as missing and not as
    // lacking the at sign.
    EXPECT_EQ(ReportForm::CheckEmail(" \t"), ReportForm::EmailProblem::Missing);
    EXPECT_EQ(ReportForm::CheckEmail("ann.example"), ReportForm::EmailProblem::NoAtSign);
    EXPECT_EQ(ReportForm::CheckEmail(" ann@example.org "), ReportForm::EmailProblem::None);
}
