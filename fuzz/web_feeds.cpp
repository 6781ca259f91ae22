// The readers of the maker's server feeds: the update feed and the
// announcements feed both read the whole input. What the checks take from
// them must stay usable: the download's file name is safe to create, and a
// notice id survives the comma list it is stored in.
#include "FuzzSupport.h"

#include "files/FolderItemExtension.h"
#include "update/LegacyUpdateEngine.h"
#include "update/WebNotices.h"
#include "util/GlobalMethods.h"
#include "util/UniversalExtension.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const UpdateFeed update = LegacyUpdateEngine::ReadFeed(text, false);
    if (update.result == UpdateFeed::Result::Found) {
        const qint64 order = GlobalMethods::CompareVersions(update.version, QStringLiteral(ZV_APP_VERSION));
        FUZZ_CHECK(order >= -1 && order <= 1);
        const QString name =
            FolderItemExtension::SafeDownloadFileName(QUrl(update.downloadURL).fileName(QUrl::FullyDecoded), "x");
        FUZZ_CHECK(!name.isEmpty() && name.size() <= FolderItemExtension::kMaxDownloadNameLength);
        FUZZ_CHECK(!name.contains(u'/') && !name.startsWith(u'.') && name != QLatin1String(".."));
    }

    const WebNoticeFeed notice = WebNotices::ReadFeed(text);
    if (notice.result == WebNoticeFeed::Result::Found) {
        const QString stored = UniversalExtension::JoinIntegerArrayTVL({7, notice.id}, QStringLiteral(","));
        FUZZ_CHECK(UniversalExtension::SplitIntegerArrayTVL(stored, QStringLiteral(",")) == QList<qint64>({7, notice.id}));
    }
    FuzzSupport::EndOfInput();
    return 0;
}
