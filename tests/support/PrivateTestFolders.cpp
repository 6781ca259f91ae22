#include "support/PrivateTestFolders.h"

#include <QDir>
#include <QTemporaryDir>

void UsePrivateTestFolders(const QTemporaryDir& home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_STATE_HOME", (home.path() + "/.local/state").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    // Temporary files too: a failed save keeps its temporary file on purpose,
    // and a test run must not leave such files in the system's folder.
    QDir(home.path()).mkdir(QStringLiteral("tmp"));
    qputenv("TMPDIR", (home.path() + "/tmp").toUtf8());
}
