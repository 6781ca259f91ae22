// The readers of the maker's server feeds: the update feed and the
// announcements feed both read the whole input. What the checks take from
// them must stay usable: the download's file name is safe to create, and a
// notice id survives the comma list it is stored in. The update feed then goes
// on as the update check takes it: its outcome, and for a newer version the
// update window with the feed's release notes as a page, its requirements
// line and its download address.
#include "FuzzSupport.h"

#include "files/FolderItemExtension.h"
#include "update/LegacyUpdateEngine.h"
#include "update/WebNotices.h"
#include "update/wndUpdateAvailable.h"
#include "util/GlobalMethods.h"
#include "util/UniversalExtension.h"

#include <QApplication>
#include <QUrl>

namespace {

LegacyUpdateEngine* engine = nullptr;

QList<wndUpdateAvailable*> UpdateWindows()
{
    QList<wndUpdateAvailable*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<wndUpdateAvailable*>(w))
            windows << window;
    }
    return windows;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    engine = new LegacyUpdateEngine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const UpdateFeed update = LegacyUpdateEngine::ReadFeed(text, false);
    bool newer = false;
    if (update.result == UpdateFeed::Result::Found) {
        const qint64 order = GlobalMethods::CompareVersions(update.version, QStringLiteral(ZV_APP_VERSION));
        FUZZ_CHECK(order >= -1 && order <= 1);
        newer = order == 1;
        const QString name =
            FolderItemExtension::SafeDownloadFileName(QUrl(update.downloadURL).fileName(QUrl::FullyDecoded), "x");
        FUZZ_CHECK(!name.isEmpty() && name.size() <= FolderItemExtension::kMaxDownloadNameLength);
        FUZZ_CHECK(!name.contains(u'/') && !name.startsWith(u'.') && name != QLatin1String(".."));
    }

    // As the check takes an answer: an outcome for the Updates pane, and the
    // update window for a newer version, filled from the feed as it stands.
    const QString outcome = engine->ParsePage(text);
    FUZZ_CHECK(!outcome.isEmpty());
    const QList<wndUpdateAvailable*> windows = UpdateWindows();
    FUZZ_CHECK(windows.size() == (newer ? 1 : 0));
    if (newer) {
        FUZZ_CHECK(outcome == QStringLiteral("An update to version ") + update.version + QStringLiteral(" is available."));
        const wndUpdateAvailable* window = windows.first();
        FUZZ_CHECK(window->foundVersion == update.version);
        FUZZ_CHECK(window->DownloadURL == update.downloadURL);
        FUZZ_CHECK(window->lblRequirements()->text() == update.requirements);
        FUZZ_CHECK(window->lblVerification()->isVisibleTo(window)
                   == (update.sha256.trimmed().isEmpty() || update.size.trimmed().isEmpty()));
    }
    // The window takes its page file with it.
    qDeleteAll(windows);

    const WebNoticeFeed notice = WebNotices::ReadFeed(text);
    if (notice.result == WebNoticeFeed::Result::Found) {
        const QString stored = UniversalExtension::JoinIntegerArrayTVL({7, notice.id}, QStringLiteral(","));
        FUZZ_CHECK(UniversalExtension::SplitIntegerArrayTVL(stored, QStringLiteral(",")) == QList<qint64>({7, notice.id}));
    }
    FuzzSupport::EndOfInput();
    return 0;
}
