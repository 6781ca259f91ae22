#include "update/LegacyUpdateEngine.h"

#include "core/DebugLog.h"

LegacyUpdateEngine::LegacyUpdateEngine(QObject* parent)
    : QObject(parent)
{
}

void LegacyUpdateEngine::Get(const QString& url)
{
    Q_UNUSED(url);
    const QString text = QStringLiteral("Checking for updates is not available in this build.");
    CoreBasicUI::DebugLogTVL(text);
    if (showAllNotices)
        CoreBasicUI::MsgBoxTVL(text);
}
