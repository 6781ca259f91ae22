#pragma once

#include "core/HTTPSocketTVL.h"

#include <QString>

// The bug-report form that goes to the maker's server, and how its reply is read.
namespace ReportForm {

inline constexpr const char* kEndpointPath = "/postback/bugreporter.php";
// The name the preferences travel under in "filename".
inline constexpr const char* kPreferencesFileName = "com.tavrelsw.ZorvathII.plist";
// The most of a failed reply that a message shows.
inline constexpr qsizetype kFailureDetailLimit = 1000;

// What the panel hands over when the form is built.
struct Input {
    QString name;
    QString email;
    QString subject;
    QString message;
    QString crashLog;
    QString systemProfile;
    qint64 reporterStyle = 0;
    // The player's "Attach anonymous system information": the profile and the
    // allow-listed preferences go only with it.
    bool includeSystemInformation = false;
};

// The fields in the order they are sent: reporttype, appname, appversion,
// sysversion, systemprofile, name, email, subject, message, crashlog,
// contact_us_style, then filedata and filename only with the box ticked.
HTTPSocketTVL::FormFields Build(const Input& input);

// The https address of the endpoint on the maker's server.
QString EndpointURL();

// Bytes in Base64 with a line break after every 76 characters.
QString Base64Lines(const QByteArray& bytes);

// The e-mail address as the form checks it before anything is sent.
enum class EmailProblem { None, Missing, NoAtSign };
EmailProblem CheckEmail(const QString& email);

// A reply counts as success only with a 2xx status and a body that, trimmed,
// starts with "success" (any case). The link is the text after the first
// "success" up to a second one, trimmed. A failure carries its detail.
struct Reply {
    bool success = false;
    QString link;
    QString detail;
};
Reply Judge(qint64 status, const QString& body);

// A reply body fit for a message: tags removed, trimmed, at most
// kFailureDetailLimit characters.
QString FailureDetail(const QString& body);

// Whether "View Report Online" may open the link: https, on the host (and port)
// of the maker's server, without user information.
bool IsViewableLink(const QString& link, const QString& serverBaseURL);

// Everything the form carries, field by field, for the player to read before
// sending ("filedata" shown decoded, as the preferences text it carries).
QString Describe(const HTTPSocketTVL::FormFields& fields);

} // namespace ReportForm
