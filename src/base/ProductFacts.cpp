#include "base/ProductFacts.h"

#include "base/ProductText.h"

#include <QCoreApplication>

namespace {

// 2025-12-10 11:25:55 UTC.
constexpr qint64 kBuildTimeStamp = 1765365955;

} // namespace

namespace ProductFacts {

QString Version()
{
    return QStringLiteral(ZV_APP_VERSION);
}

QString Description()
{
    return ProductText::kTitle;
}

QString Copyright()
{
    // The About window writes the current year in place of the placeholder.
    return QStringLiteral("Copyright \u00A9 [THIS_YEAR] ") + ProductText::kCompany
        + QStringLiteral(" All rights reserved.");
}

QString ExecutableFile()
{
    return QCoreApplication::applicationFilePath();
}

} // namespace ProductFacts

QDateTime BuildDateTime()
{
    return QDateTime::fromSecsSinceEpoch(kBuildTimeStamp, Qt::UTC).toLocalTime();
}
