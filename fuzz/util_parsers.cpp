// The date, number and version parsers of util/: each reads the whole input;
// the version comparison takes the first line against the rest.
#include "FuzzSupport.h"

#include "util/ExtensionDate.h"
#include "util/GlobalMethods.h"
#include "util/UniversalExtension.h"

#include <cmath>

// Runs one text through the parsers and passes what they return on to the formatting and date
// functions, so unusual dates and doubles reach those as well.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const QDateTime date = ExtensionDate::ParseTimeStampTVL(text);
    if (date.isValid()) {
        ExtensionDate::ISO8601TimeStampTVL(date);
        ExtensionDate::DaysInMonth(date);
        ExtensionDate::NiceDateTVL(date, false, true);
    }
    const double number = UniversalExtension::LeadingNumberTVL(text);
    ExtensionDate::NewDateTimeFromLegacyDateTotalSeconds(number);
    ExtensionDate::CopyWithNewGMTOffset(QDateTime::currentDateTime(), number);
    UniversalExtension::Double2StrTVL(number, true, 2);
    UniversalExtension::Double2StrTVL(number);
    const qint64 integer = UniversalExtension::LeadingIntegerTVL(text);
    // A number with a whole part needs a nonzero integer from the same text: 12.5 truncates to 12
    // and demands one, 0.7 truncates to 0 and demands nothing. NaN is let through first because
    // its truncation never equals 0.
    FUZZ_CHECK(std::isnan(number) || std::trunc(number) == 0 || integer != 0);
    UniversalExtension::SplitIntegerArrayTVL(text, QStringLiteral(","));
    UniversalExtension::SplitIntegerArrayTVL(text, QStringLiteral("."));
    GlobalMethods::CBool(text);

    const qsizetype newline = text.indexOf(u'\n');
    const QString a = newline < 0 ? text : text.left(newline);
    // Input without a newline is compared with the program's own version. A newline at the very
    // end leaves this side empty.
    const QString b = newline < 0 ? QStringLiteral(ZV_APP_VERSION) : text.mid(newline + 1);
    const qint64 ab = GlobalMethods::CompareVersions(a, b);
    // Swapping the sides must flip the sign: 1 one way needs -1 the other, and 0 needs 0.
    FUZZ_CHECK(ab == -GlobalMethods::CompareVersions(b, a));
    FuzzSupport::EndOfInput();
    return 0;
}
