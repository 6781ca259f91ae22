#include "FuzzSupport.h"

#include "base/DebugLog.h"
#include "core/CoreBasicUI.h"
#include "files/FolderItemExtension.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace FuzzSupport {
namespace {

QTemporaryDir* scratch = nullptr;

} // namespace

void Initialize(int* argc, char*** argv)
{
    // Memory only: a tmpfs folder keeps the readers that take a file path fast.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/zv-fuzz-XXXXXX")
                                                                   : QDir::tempPath() + "/zv-fuzz-XXXXXX";
    scratch = new QTemporaryDir(base);
    const QString home = scratch->path();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_STATE_HOME", (home + "/.local/state").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
    qputenv("TMPDIR", home.toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The debug log echoes every line to the terminal: millions of inputs
    // would bury libFuzzer's own report under it.
    qputenv("QT_LOGGING_RULES", "*=false");
    // The game's installed data (scene ids a save may name) straight from the sources.
    QDir(home).mkpath(QStringLiteral("Resources/Data"));
    QFile::link(QStringLiteral(ZV_SOURCE_DIR "/resources/scenes"), home + "/Resources/Data/Scenes");
    FolderItemExtension::SetResourcesFolderForTests(home + "/Resources");

    static QApplication* app = new QApplication(*argc, *argv);
    Q_UNUSED(app);
    QApplication::setOrganizationName(QStringLiteral("tavrelsw"));
    QApplication::setApplicationName(QStringLiteral("ZorvathII"));
    CoreBasicUI::SetMsgBoxInterceptor([](const QString&) {});
    // The scratch folder goes with the process, also when libFuzzer ends it.
    std::atexit([] { delete scratch; });
}

QString ScratchFolder()
{
    return scratch->path();
}

QString WriteScratchFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = scratch->path() + u'/' + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

void EndOfInput()
{
    CoreBasicUI::DebugLogClear();
}

} // namespace FuzzSupport
