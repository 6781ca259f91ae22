/*
 * Turns file names, paths, sizes and system error numbers into text for display or for building
 * new names, and asks the desktop for icons and folder windows. Most functions work from their
 * arguments alone and build on one another: the extension helpers serve the name builders, a
 * system error number is first mapped to a code and then to a message, and "~" is expanded before
 * a path is checked. An empty string, a null image or false is the answer for unusable input. The
 * one piece of changeable shared state is the reveal handler, which is read and set under its
 * mutex.
 */
#include "files/FileReport.h"
#include "files/FolderItemExtension.h"

#include "base/DebugLog.h"
#include "util/GlobalMethods.h"
#include "util/UniversalExtension.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>

#include <cerrno>
#include <cmath>

namespace FolderItemExtension {

namespace {

// File names the program builds stay within what every file system accepts.
constexpr int kMaxFileNameLength = 255;

QMutex& revealMutex()
{
    static QMutex m;
    return m;
}
std::function<void(const QString&)>& revealHandler()
{
    static std::function<void(const QString&)> h;
    return h;
}

// "-###,###,##0" and "-###,###,##0.0": digit groups of three, "." as the mark.
QString formatNumber(double value, bool oneDecimal)
{
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    QString text;
    if (oneDecimal) {
        // Rounding to tenths comes before the split, so a carry reaches the whole part: 9.96 gives
        // 100 tenths, hence "10.0" and not "9.10".
        const double tenths = std::round(magnitude * 10.0);
        const QString whole = QString::number(std::floor(tenths / 10.0), 'f', 0);
        const int decimal = int(std::fmod(tenths, 10.0));
        text = UniversalExtension::GroupThousandsTVL(whole) + QLatin1Char('.') + QString::number(decimal);
    } else {
        text = UniversalExtension::GroupThousandsTVL(QString::number(std::round(magnitude), 'f', 0));
    }
    return negative && text != QLatin1String("0") ? QLatin1Char('-') + text : text;
}

// `word` starts with the blank that parts number and unit; FormatFileSize looks for that blank
// when it trims decimals.
struct SizeUnit {
    double divisor;
    const char* word;
    bool oneDecimal;
};

} // namespace

// Gives what follows the last dot: "a.tar.gz" gives "gz". A name whose one dot comes first, as
// ".profile", has no extension, while ".a.b" gives "b".
QString FileExtension(const QString& name, bool withDot)
{
    if (!name.contains(QLatin1Char('.')))
        return {};
    const QStringList pieces = name.split(QLatin1Char('.'));
    if (pieces.size() == 2 && pieces.first().isEmpty())
        return {};
    const QString last = pieces.last();
    return withDot ? QLatin1Char('.') + last : last;
}

// Treats dots as FileExtension does, so ".profile" comes back whole and "a.tar.gz" gives "a.tar".
QString FileNameWithoutExtension(const QString& name)
{
    const QStringList pieces = name.split(QLatin1Char('.'));
    if (pieces.size() == 1 || (pieces.size() == 2 && pieces.first().isEmpty()))
        return name;
    return name.left(name.lastIndexOf(QLatin1Char('.')));
}

QString FileNameWithNewExtension(const QString& name, const QString& newExtension)
{
    // The base gives way to the extension, which is appended as it stands and so brings its own
    // dot: with ".md", a base of 300 characters is cut to 252.
    const int room = std::max(0, kMaxFileNameLength - int(newExtension.size()));
    return FileNameWithoutExtension(name).left(room) + newExtension;
}

QString SafeDownloadFileName(const QString& name, const QString& fallback)
{
    QString kept;
    kept.reserve(name.size());
    for (const QChar c : name) {
        // Slashes are dropped here, so "../a/b.txt" shrinks to "..ab.txt" and, once the leading
        // dots go, to "ab.txt". The test sees single UTF-16 units, so a character made of two is
        // dropped as well.
        if (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u' ')
            kept += c;
    }
    // No hidden file, and no name that is only dots and blanks.
    while (!kept.isEmpty() && (kept.front() == u'.' || kept.front() == u' '))
        kept.remove(0, 1);
    kept = kept.trimmed();
    if (kept.size() > kMaxDownloadNameLength) {
        const QString extension = FileExtension(kept, true);
        // An extension counts as one up to 31 characters, dot included; with ".pdf" the base keeps
        // 124 of the 128. A longer tail after the last dot is cut like the rest of the name.
        if (extension.size() < kMaxDownloadNameLength / 4)
            kept = FileNameWithoutExtension(kept).left(kMaxDownloadNameLength - extension.size()).trimmed() + extension;
        else
            kept = kept.left(kMaxDownloadNameLength).trimmed();
    }
    return kept.isEmpty() ? fallback : kept;
}

QString CleanFileName(const QString& name)
{
    static const QString forbidden = QStringLiteral(":/\\*<>|?\"");
    QString out = name;
    for (QChar c : forbidden)
        out.replace(c, QLatin1Char('_'));
    return out;
}

// Mode 0 picks a unit by powers of 1000, -1 by powers of 1024, 1 gives plain bytes, and 2 to 9
// force one entry of the unit table. Other modes give an empty text.
QString FormatFileSize(double size, int mode, bool keepOneDecimal)
{
    // Must come before the sign is dropped, or -1 would read as "1 byte".
    if (size == -1)
        return QStringLiteral("--");
    size = std::fabs(size);

    auto bytesText = [size]() {
        return formatNumber(size, false) + (size == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    };
    // The order matters: even places hold powers of 1000, odd ones powers of 1024, both rising.
    // The automatic choice steps by two to stay in its family, and modes 2 to 9 index the table
    // directly, so 3 means KiB.
    static const SizeUnit kUnits[] = {
        {1e3, " KB", false},           {1024.0, " KiB", false},
        {1e6, " MB", true},            {1048576.0, " MiB", true},
        {1e9, " GB", true},            {1073741824.0, " GiB", true},
        {1e12, " TB", true},           {1099511627776.0, " TiB", true},
    };
    auto unitText = [size](const SizeUnit& u) {
        return formatNumber(size / u.divisor, u.oneDecimal) + QLatin1String(u.word);
    };

    QString text;
    if (mode == 0 || mode == -1) {
        const int first = mode == 0 ? 0 : 1;
        if (size < kUnits[first].divisor) {
            text = bytesText();
        } else {
            // The last divisor that fits wins, and the unrounded size decides: 999,999 bytes stay
            // in KB and show as "1,000 KB", while 1,500,000 become "1.5 MB".
            int pick = first;
            for (int i = first + 2; i < 8; i += 2)
                if (size >= kUnits[i].divisor)
                    pick = i;
            text = unitText(kUnits[pick]);
        }
    } else if (mode == 1) {
        text = bytesText();
    } else if (mode >= 2 && mode <= 9) {
        text = unitText(kUnits[mode - 2]);
    } else {
        return {};
    }

    if (text.contains(QLatin1Char('.'))) {
        if (keepOneDecimal) {
            // Drops a zero decimal alone: "2.0 MB" becomes "2 MB", "2.5 MB" stays.
            const int at = int(text.indexOf(QLatin1String(".0 ")));
            if (at >= 0)
                text.replace(at, 3, QLatin1String(" "));
        } else {
            // Cuts the decimal off the already rounded text: 1.96 MB was "2.0 MB" and gives "2
            // MB", but 1.56 MB was "1.6 MB" and gives "1 MB".
            const QString unit = text.section(QLatin1Char(' '), 1, 1);
            text = text.left(text.indexOf(QLatin1Char('.'))) + QLatin1Char(' ') + unit;
        }
    }
    return text;
}

QString PathTVL(const QString& item, bool shortenHome)
{
    const QString path = item.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(item).absoluteFilePath());
    if (path.isEmpty()) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Failed to get native path for file: ") + path);
        return {};
    }
    if (!shortenHome)
        return path;
    QString home = GlobalMethods::UserHomeActualTVL();
    if (home.isEmpty() || !QFileInfo(home).isDir())
        return path; // without a home folder there is nothing to shorten
    home = QDir::cleanPath(home);
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    // Linux paths are case-sensitive: /home/Ann is not /home/ann.
    if (path == home)
        return QStringLiteral("~/");
    // The added slash makes the match end at a folder boundary: with the home /home/ann,
    // /home/anna/x stays as it is.
    if (path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~/") + path.mid(home.size() + 1);
    return path;
}

QString RetrieveFolderItemErrMsg(int code, bool titleOnly)
{
    struct Entry {
        int code;
        const char* title;
        const char* description;
    };
    static const Entry kTable[] = {
        {-5000, "Access denied (-5000).", "The current user does not have the applicable permissions to the file."},
        {-33, "Directory is full (Code -33).", "The destination directory was full."},
        {-34, "No space left on disk (Code -34).", "The destination disk was full."},
        {100, "DestDoesNotExistError (Code 100).", "Destination does not exist. CopyFileTo or MoveFileTo."},
        {101, "FileNotFound (Code 101).", "The file was not found."},
        {102, "AccessDenied (Code 102).", "Access was denied."},
        {103, "NotEnoughMemory (Code 103).", "The system has run out of available memory."},
        {104, "FileInUse (Code 104).", "The file is in use."},
        {105, "InvalidName (Code 105).", "Invalid name specified."},
    };
    for (const Entry& e : kTable) {
        if (e.code != code)
            continue;
        const QString title = QString::fromLatin1(e.title);
        return titleOnly ? title : title + kEOL + kEOL + QString::fromLatin1(e.description);
    }
    return QStringLiteral("Unknown File System Error (Code %1).").arg(code);
}

// Numbers without a case pass through unchanged, so RetrieveFolderItemErrMsg can still show them:
// EIO, 5 on Linux, ends as "Unknown File System Error (Code 5)."
int FolderItemErrorCodeFromErrno(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return 102;
    case ENOENT:
        return 101;
    case ENOTDIR:
        return 100;
    case ENOSPC:
    case EDQUOT:
        return -34;
    case EMLINK:
        return -33;
    case ENOMEM:
        return 103;
    case EBUSY:
    case ETXTBSY:
        return 104;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case EEXIST:
        return 105;
    default:
        return err;
    }
}

QImage IconTVL(const QString& item, int size)
{
    if (item.isEmpty() || !QFileInfo::exists(item) || size <= 0)
        return {};
    const QFileIconProvider provider;
    const QIcon icon = provider.icon(QFileInfo(item));
    if (icon.isNull())
        return {};
    // The fixed format spares callers from handling whatever the icon theme delivers. The icon may
    // come out smaller than asked, so the image's own size counts.
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool RevealTVL(const QString& item)
{
    if (item.isEmpty() || !QFileInfo::exists(item)) {
        QApplication::beep();
        return false;
    }
    std::function<void(const QString&)> handler;
    {
        QMutexLocker lock(&revealMutex());
        // The handler is copied under the lock and called after its release, so it may itself call
        // SetRevealHandlerForTests without a deadlock.
        handler = revealHandler();
    }
    if (handler) {
        handler(item);
        return true;
    }
    // A folder is opened itself, a file through the folder that holds it; a handler, by contrast,
    // was given the item unchanged.
    const QString folder = QFileInfo(item).isDir() ? item : QFileInfo(item).absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Failed to show the file in the file manager: ") + item);
        QApplication::beep();
        return false;
    }
    return true;
}

// An empty function brings back the real file manager, as RevealTVL tests the handler before
// calling it.
void SetRevealHandlerForTests(std::function<void(const QString&)> handler)
{
    QMutexLocker lock(&revealMutex());
    revealHandler() = std::move(handler);
}

QString UNIXPathToAbsoluteTVL(const QString& path)
{
    if (!path.startsWith(QLatin1Char('~')))
        return path;
    // The slash after "~" stays in the remainder, so "~/notes" needs no separator added.
    return GlobalMethods::UserHomeActualTVL() + path.mid(1);
}

QString UNIXPathToFolderItemTVL(const QString& path)
{
    const QString absolute = UNIXPathToAbsoluteTVL(path);
    // Checked after "~" is expanded, so "~/a" can pass while a relative path is refused rather
    // than tied to the working folder. A null character would end the path early in system calls.
    if (!absolute.startsWith(QLatin1Char('/')) || absolute.contains(QChar(0)))
        return {};
    return QDir::cleanPath(absolute);
}

} // namespace FolderItemExtension
