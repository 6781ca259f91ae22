/*
 * Turns a stored text into a live path and back. Create loads the forms from XML, or offers a bare
 * text to the four path forms, and GetFile settles on a path. UpdateFromFile derives the forms,
 * apart from the bookmark data, from a path it accepts, and GetXML writes them out. LastFile holds
 * the current item, so the forms are searched only when it is empty or gone from disk. The name,
 * icon, kind and existence queries go through GetFile too, so they can change the stored state.
 */
#include "files/SmartFolderItemTVL.h"

#include "files/FolderItemExtension.h"
#include "files/XMLData.h"
#include "files/XMLExtension.h"
#include "files/XMLValueText.h"

#include "base/DebugLog.h"
#include "platform/SecurityScopedBookmark.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <optional>

namespace {

// Relative data is marked, so that a text that is not such data is never
// mistaken for a path below the executable's folder.
const QByteArray kRelativePrefix = QByteArrayLiteral("zvrel:");

// The order must match the values array in GetXML, which pairs the two by index; Create reads the
// same names back.
const char* const kElementNames[] = {"rel_data", "url_path", "shell_path", "path", "backup_file_name",
                                     "mac_bookmark_data"};

bool exists(const QString& item)
{
    return !item.isEmpty() && QFileInfo::exists(item);
}

// Undoes RelativeDataFor: with the executable in /opt/app, "zvrel:../data/a.txt" becomes
// /opt/data/a.txt. Data without the prefix or with a NUL byte gives an empty path.
QString itemFromRelativeData(const QByteArray& data)
{
    if (!data.startsWith(kRelativePrefix) || data.contains('\0'))
        return {};
    const QString base = FolderItemExtension::ExecutableFolderTVL();
    if (base.isEmpty())
        return {};
    return QDir::cleanPath(QDir(base).absoluteFilePath(QString::fromUtf8(data.mid(kRelativePrefix.size()))));
}

// Each reader gives no value for a text it cannot take as its form.
std::optional<QString> itemFromURL(const QString& text)
{
    // A plain path such as /home/a.txt has no file scheme, so it is refused here and left to the
    // readers after this one.
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty())
        return std::nullopt;
    return QDir::cleanPath(url.toLocalFile());
}

std::optional<QString> itemFromShellPath(const QString& text)
{
    QString path;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size())
            ++i;
        path += text.at(i);
    }
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return QDir::cleanPath(path);
}

std::optional<QString> itemFromNativePath(const QString& text)
{
    // A relative path is refused, as it would depend on the current working directory.
    if (!text.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return QDir::cleanPath(text);
}

} // namespace

// The path is taken relative to the executable's folder, so it still fits when the program and the
// item are moved together.
QByteArray SmartFolderItemTVL::RelativeDataFor(const QString& item)
{
    const QString base = FolderItemExtension::ExecutableFolderTVL();
    if (base.isEmpty() || item.isEmpty())
        return {};
    return kRelativePrefix + QDir(base).relativeFilePath(item).toUtf8();
}

QString SmartFolderItemTVL::ShellPathFor(const QString& item)
{
    // The backslash is in the set itself; otherwise itemFromShellPath would swallow one that
    // belongs to the name.
    static const QString special = QStringLiteral(" \t\n!\"#$&'()*,;<=>?[\\]^`{|}~");
    QString out;
    for (QChar c : item) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

std::shared_ptr<SmartFolderItemTVL> SmartFolderItemTVL::Create(const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    std::shared_ptr<SmartFolderItemTVL> ref(new SmartFolderItemTVL);
    const XMLData xml = XMLData::CreateFromString(text, false);
    const bool bare = !xml.Exists();
    if (!bare) {
        ref->LocateRelativeData = xml.GetURLDecodedBytes(QStringLiteral("rel_data"));
        ref->LocateURLPath = xml.GetURLDecodedString(QStringLiteral("url_path"), {}, false);
        ref->LocateShellPath = xml.GetURLDecodedString(QStringLiteral("shell_path"), {}, false);
        ref->LocatePath = xml.GetURLDecodedString(QStringLiteral("path"), {}, false);
        ref->BackupFileName = xml.GetURLDecodedString(QStringLiteral("backup_file_name"), {}, false);
        ref->LocateMacBookmarkData = xml.GetURLDecodedBytes(QStringLiteral("mac_bookmark_data"));
    } else {
        // The form of a bare text is unknown, so each reader gets the same text and declines what
        // it cannot take.
        ref->LocateRelativeData = text.toUtf8();
        ref->LocateURLPath = text;
        ref->LocateShellPath = text;
        ref->LocatePath = text;
    }
    const QString item = ref->GetFile();
    // The raw text was only there for the search. Left in place, a text that no reader accepts
    // would be stored as if it were four valid forms.
    if (bare) {
        ref->LocateRelativeData.clear();
        ref->LocateURLPath.clear();
        ref->LocateShellPath.clear();
        ref->LocatePath.clear();
        ref->LocateMacBookmarkData.clear();
    }
    ref->UpdateFromFile(item);
    return ref;
}

std::shared_ptr<SmartFolderItemTVL> SmartFolderItemTVL::CreateFromFile(const QString& item)
{
    if (item.isEmpty())
        return nullptr;
    std::shared_ptr<SmartFolderItemTVL> ref(new SmartFolderItemTVL);
    // A failed bookmark is only logged, since the other forms can still find the item. No access
    // starts here either: xSavedMacURL stays empty until GetFile resolves the bookmark.
    std::optional<SecurityScopedBookmark::Error> error;
    const QByteArray data = SecurityScopedBookmark::CreateBookmarkData(QDir::cleanPath(item), error);
    if (error) {
        // The bookmark data itself identifies the user's file: it is not logged.
        CoreBasicUI::DebugLogTVL(QStringLiteral("SmartFolderItemTVL.Create: Error Creating Sandbox Bookmark: ")
                                 + error->failureReason + QStringLiteral("; ") + error->description);
    } else {
        ref->LocateMacBookmarkData = data;
    }
    ref->UpdateFromFile(QDir::cleanPath(item));
    return ref;
}

SmartFolderItemTVL::~SmartFolderItemTVL()
{
    StopAccessing();
}

QString SmartFolderItemTVL::GetFile()
{
    if (exists(LastFile))
        return LastFile;

    if (!LocateMacBookmarkData.isEmpty()) {
        // Must come before the URL is cleared, because StopAccessing needs it to release the
        // access.
        if (AccessingBookmark)
            StopAccessing();
        xSavedMacURL.clear();
        bool stale = false; // a stale bookmark still names the place; it is not remade here
        std::optional<SecurityScopedBookmark::Error> error;
        const QString url = SecurityScopedBookmark::ResolveBookmarkData(LocateMacBookmarkData, stale, error);
        // A bookmark that does not resolve ends the search with an empty result; the other forms
        // are not tried.
        if (error) {
            CoreBasicUI::DebugLogTVL(QStringLiteral("SmartFolderItemTVL.GetFile failed: ") + error->failureReason
                                     + QStringLiteral("; ") + error->description + QStringLiteral("; ")
                                     + QString::number(error->code));
            return {};
        }
        if (url.isEmpty()) {
            CoreBasicUI::DebugLogTVL(QStringLiteral("SmartFolderItemTVL.GetFile failed as URL was Nil."));
            return {};
        }
        // Kept for StartAccessing, which UpdateFromFile calls; the returned path itself comes from
        // the forms below.
        xSavedMacURL = url;
    }

    QString candidate;
    auto missing = [&candidate]() { return !exists(candidate); };
    if (missing() && !LocateRelativeData.isEmpty()) {
        CoreBasicUI::DebugLogTVL(QStringLiteral("Restoring file from relative data"));
        candidate = itemFromRelativeData(LocateRelativeData);
    }
    struct Form {
        const QString& text;
        const char* logLine;
        std::optional<QString> (*read)(const QString&);
    };
    const Form forms[] = {
        {LocateURLPath, "Restoring file from URL path", itemFromURL},
        {LocateShellPath, "Restoring file from shell path", itemFromShellPath},
        {LocatePath, "Restoring file from native path", itemFromNativePath},
    };
    // The loop stops reading forms once the candidate exists. A readable form replaces a missing
    // candidate even if its own item is missing too: if the relative data gives /a/x and the
    // native path /b/x, and neither exists, the result is /b/x.
    for (const Form& form : forms) {
        if (!missing() || form.text.isEmpty() || form.text.contains(QChar(0)))
            continue;
        CoreBasicUI::DebugLogTVL(QString::fromLatin1(form.logLine));
        const std::optional<QString> item = form.read(form.text);
        if (item && !item->isEmpty())
            candidate = *item;
    }
    UpdateFromFile(candidate);
    return candidate;
}

void SmartFolderItemTVL::UpdateFromFile(const QString& item)
{
    if (item.isEmpty())
        return;
    // A missing item is accepted only while no item is held, so a dead path cannot displace the
    // one already known.
    if (!exists(item) && !LastFile.isEmpty())
        return;
    // Ends the access of the former item first, so that each successful start is matched by one
    // stop.
    if (AccessingBookmark)
        StopAccessing();
    LastFile = item;
    StartAccessing();
    LocateRelativeData = RelativeDataFor(item);
    LocateShellPath = ShellPathFor(item);
    LocateURLPath = QUrl::fromLocalFile(item).toString(QUrl::FullyEncoded);
    LocatePath = FolderItemExtension::PathTVL(item, false);
    BackupFileName = QFileInfo(item).fileName();
}

QString SmartFolderItemTVL::GetXML()
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("root"));
    doc.appendChild(root);
    // GetFile returns early while LastFile exists, so this call is what brings the forms up to
    // date, for example after the executable's folder changed. With an empty result the stored
    // forms are written as they are.
    UpdateFromFile(GetFile());
    const QString values[] = {
        XMLValueText::EncodeURL(LocateRelativeData), XMLValueText::EncodeURL(LocateURLPath),
        XMLValueText::EncodeURL(LocateShellPath),    XMLValueText::EncodeURL(LocatePath),
        XMLValueText::EncodeURL(BackupFileName),     XMLValueText::EncodeURL(LocateMacBookmarkData),
    };
    // The bound is the length of both arrays; a new form needs an entry in each, a higher bound
    // and a read in Create.
    for (int i = 0; i < 6; ++i)
        XMLExtension::SetString(root, QString::fromLatin1(kElementNames[i]), values[i], false);
    return doc.toString();
}

void SmartFolderItemTVL::StartAccessing()
{
    if (xSavedMacURL.isEmpty())
        return;
    // The flag is set only on success, so StopAccessing never releases an access that was not
    // granted.
    if (SecurityScopedBookmark::StartAccessingSecurityScopedResource(xSavedMacURL))
        AccessingBookmark = true;
    else
        CoreBasicUI::DebugLogTVL(QStringLiteral(
            "CFBookmarkMBS.StartAccessingSecurityScopedResource failed in SmartFolderItemTVL.StartAccessing"));
}

void SmartFolderItemTVL::StopAccessing()
{
    if (!AccessingBookmark)
        return;
    AccessingBookmark = false;
    if (!xSavedMacURL.isEmpty())
        SecurityScopedBookmark::StopAccessingSecurityScopedResource(xSavedMacURL);
}

QString SmartFolderItemTVL::GetFileDisplayName()
{
    const QString item = GetFile();
    if (item.isEmpty())
        return BackupFileName.isEmpty() ? QStringLiteral("unknown") : BackupFileName;
    const QString name = QFileInfo(item).fileName();
    // The root folder has no file name, so its path is shown instead.
    return name.isEmpty() ? item : name;
}

QImage SmartFolderItemTVL::GetFileIcon(int size, const QImage& fallback)
{
    const QString item = GetFile();
    if (!exists(item))
        return fallback;
    const QImage icon = FolderItemExtension::IconTVL(item, size);
    return icon.isNull() ? fallback : icon;
}

bool SmartFolderItemTVL::GetFileExists()
{
    return exists(GetFile());
}

QString SmartFolderItemTVL::GetFileKind()
{
    const QString item = GetFile();
    if (item.isEmpty())
        return QStringLiteral("unknown");
    const QMimeDatabase db;
    const QFileInfo info(item);
    // An item that is not on disk has no content to examine, so its name alone decides.
    const QMimeType type = info.exists() ? db.mimeTypeForFile(info) : db.mimeTypeForFile(item, QMimeDatabase::MatchExtension);
    return type.comment();
}

// The access flag and the resolved URL are left out: the copy has started no access, and its
// destructor must not end the one held by this object.
std::shared_ptr<SmartFolderItemTVL> SmartFolderItemTVL::DuplicateMe() const
{
    std::shared_ptr<SmartFolderItemTVL> copy(new SmartFolderItemTVL);
    copy->LocateRelativeData = LocateRelativeData;
    copy->LocateMacBookmarkData = LocateMacBookmarkData;
    copy->LocateShellPath = LocateShellPath;
    copy->LocateURLPath = LocateURLPath;
    copy->LocatePath = LocatePath;
    copy->BackupFileName = BackupFileName;
    copy->LastFile = LastFile;
    return copy;
}
