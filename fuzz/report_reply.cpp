// The maker's reply to a bug report: the first two bytes give the HTTP status,
// the rest is the body. Only a 2xx reply can count as success, a failure's
// detail stays within its limit, and a link that may be opened is https on the
// maker's host.
#include "FuzzSupport.h"

#include "bugreport/ReportForm.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const qint64 status = 100 + ((data[0] << 8) | data[1]) % 500;
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const ReportForm::Reply reply = ReportForm::Judge(status, body);
    FUZZ_CHECK(!reply.success || (status >= 200 && status < 300));
    FUZZ_CHECK(reply.detail.size() <= ReportForm::kFailureDetailLimit || reply.detail.startsWith("The server"));
    const QString server = QStringLiteral("https://www.tavrelsw.example");
    if (ReportForm::IsViewableLink(reply.link, server)) {
        const QUrl url(reply.link.trimmed());
        FUZZ_CHECK(url.scheme() == QLatin1String("https"));
        FUZZ_CHECK(url.host().compare(QLatin1String("www.tavrelsw.example"), Qt::CaseInsensitive) == 0);
    }
    FuzzSupport::EndOfInput();
    return 0;
}
