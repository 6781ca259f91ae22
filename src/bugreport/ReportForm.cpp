/*
 * Prepares a support report for sending and interprets the server's answer. Build turns the input
 * into an ordered list of fields, and Describe renders such a list as readable text, so the player
 * can be shown the same data that is sent. Judge combines status and body into a reply:
 * FailureDetail supplies the text of a failure, while a success may carry a link that
 * IsViewableLink can test. The functions keep no state between calls.
 */
#include "bugreport/ReportForm.h"

#include "base/ProductFacts.h"
#include "base/ValidUtf16.h"
#include "core/CorePreferences.h"
#include "update/SoftwareUpdate.h"
#include "util/GlobalMethods.h"

#include <QRegularExpression>
#include <QUrl>

namespace ReportForm {
namespace {

constexpr qsizetype kBase64LineLength = 76;

} // namespace

HTTPSocketTVL::FormFields Build(const Input& input)
{
    HTTPSocketTVL::FormFields fields;
    fields.append({QStringLiteral("reporttype"), QStringLiteral("bugreport")});
    fields.append({QStringLiteral("appname"), QStringLiteral("Zorvath II")});
    fields.append({QStringLiteral("appversion"), ProductFacts::Version()});
    fields.append({QStringLiteral("sysversion"), GlobalMethods::GetSystemVersion(false)});
    // Without consent the profile field is still present but empty, while the two preference
    // fields at the end are left out altogether.
    fields.append({QStringLiteral("systemprofile"), input.includeSystemInformation ? input.systemProfile : QString()});
    fields.append({QStringLiteral("name"), input.name});
    fields.append({QStringLiteral("email"), input.email});
    fields.append({QStringLiteral("subject"), input.subject});
    fields.append({QStringLiteral("message"), input.message.isEmpty()
                                                  ? QStringLiteral("No information from the user provided.")
                                                  : input.message});
    fields.append({QStringLiteral("crashlog"), input.crashLog});
    fields.append({QStringLiteral("contact_us_style"), input.reporterStyle == 0 ? QStringLiteral("y") : QStringLiteral("n")});
    if (input.includeSystemInformation) {
        // Never the preferences file itself: only the keys that carry nothing personal.
        fields.append({QStringLiteral("filedata"), Base64Lines(CorePreferences::ExportReportablePreferences())});
        fields.append({QStringLiteral("filename"), QString::fromLatin1(kPreferencesFileName)});
    }
    return fields;
}

QString EndpointURL()
{
    // Host and port come from the configured server; scheme, path, query and fragment are replaced
    // whatever the base holds.
    QUrl url(CoreWhiteLabel::ServerBaseURL());
    url.setScheme(QStringLiteral("https"));
    url.setPath(QString::fromLatin1(kEndpointPath));
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString();
}

QString Base64Lines(const QByteArray& bytes)
{
    const QString encoded = QString::fromLatin1(bytes.toBase64());
    QStringList lines;
    // For example, 100 bytes encode to 136 characters and give lines of 76 and 60. The last line
    // has no line end, and empty input gives an empty string.
    for (qsizetype at = 0; at < encoded.size(); at += kBase64LineLength)
        lines.append(encoded.mid(at, kBase64LineLength));
    return lines.join(QStringLiteral("\r\n"));
}

EmailProblem CheckEmail(const QString& email)
{
    const QString trimmed = email.trimmed();
    if (trimmed.isEmpty())
        return EmailProblem::Missing;
    // Nothing but the at sign is looked for; the form of the address is not judged.
    if (!trimmed.contains(u'@'))
        return EmailProblem::NoAtSign;
    return EmailProblem::None;
}

Reply Judge(qint64 status, const QString& body)
{
    Reply reply;
    const QString trimmed = body.trimmed();
    // Both signs are required: a status of 200 with any other opening text counts as a failure.
    reply.success = status >= 200 && status < 300 && trimmed.startsWith(QLatin1String("success"), Qt::CaseInsensitive);
    if (!reply.success) {
        // A redirect's body is meant for a browser that follows it, not for the
        // player: it may even read "success".
        const bool redirect = status >= 300 && status < 400;
        // A body made up of nothing but tags also yields an empty detail, and the status sentence
        // takes its place.
        reply.detail = redirect ? QString() : FailureDetail(body);
        if (reply.detail.isEmpty())
            reply.detail = QStringLiteral("The server answered with status %1.").arg(status);
        return reply;
    }
    static const QString word = QStringLiteral("success");
    // The link is what stands between the first "success" and the second, or the end. In "Success
    // abc success" the first search ends at 7 and the second hits at 12, so the five characters
    // between are trimmed to "abc". The first search cannot miss, as the check above found the
    // word.
    const qsizetype first = body.indexOf(word, 0, Qt::CaseInsensitive) + word.size();
    const qsizetype second = body.indexOf(word, first, Qt::CaseInsensitive);
    reply.link = body.mid(first, second < 0 ? -1 : second - first).trimmed();
    return reply;
}

QString FailureDetail(const QString& body)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // A pattern matches nothing in a text that is not valid UTF-16.
    QString text = ValidUtf16(body);
    // Tags go before the trim and the cut, so the limit counts only text that is shown.
    text.remove(tags);
    text = text.trimmed();
    // Nor does the cut leave half of a pair behind.
    if (text.size() > kFailureDetailLimit) {
        // The text is valid here, so a high surrogate in the last kept place has its low half just
        // beyond the limit; the cut moves back by one.
        const bool halfAPair = text.at(kFailureDetailLimit - 1).isHighSurrogate();
        text.truncate(halfAPair ? kFailureDetailLimit - 1 : kFailureDetailLimit);
    }
    return text;
}

bool IsViewableLink(const QString& link, const QString& serverBaseURL)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QUrl server(serverBaseURL);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    // The host must match in full, so a subdomain is refused. A missing port counts as 443 on both
    // sides, which makes a link with ":443" equal to one without.
    return url.host().compare(server.host(), Qt::CaseInsensitive) == 0 && url.port(443) == server.port(443);
}

QString Describe(const HTTPSocketTVL::FormFields& fields)
{
    QStringList parts;
    for (const auto& [key, value] : fields) {
        if (key == QLatin1String("filedata")) {
            // Undoes Base64Lines, so the preferences appear as plain text rather than in their
            // encoded form.
            QString compact = value;
            compact.remove(u'\r').remove(u'\n');
            parts.append(key + QStringLiteral(" (sent in Base64):\n")
                         + QString::fromUtf8(QByteArray::fromBase64(compact.toLatin1())));
        } else {
            parts.append(key + QStringLiteral(":\n") + value);
        }
    }
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace ReportForm
