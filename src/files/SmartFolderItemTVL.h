#pragma once

// A persistent reference to a file or folder that survives a restart, stored as
// a short XML text. It keeps several independent ways of finding the item
// (relative data, URL, shell path, native path), a bookmark of the item and its
// last known name, and tries them in a fixed order until one finds the item.

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QString>

#include <memory>

class SmartFolderItemTVL {
public:
    // From an XML text form, or from a bare locator (a path or a file: URL).
    // Null for an empty text; any other text gives a reference.
    static std::shared_ptr<SmartFolderItemTVL> Create(const QString& text);
    // A new reference to the item, with bookmark data. Null for an empty item.
    static std::shared_ptr<SmartFolderItemTVL> CreateFromFile(const QString& item);

    ~SmartFolderItemTVL();
    SmartFolderItemTVL(const SmartFolderItemTVL&) = delete;
    SmartFolderItemTVL& operator=(const SmartFolderItemTVL&) = delete;

    // The XML text form, after the stored forms were refreshed from the live item.
    QString GetXML();
    // Resolves the item; may be empty or name an item that does not exist.
    QString GetFile();
    // Makes the item this reference's item and captures its forms.
    void UpdateFromFile(const QString& item);
    QString GetFileDisplayName();
    QImage GetFileIcon(int size, const QImage& fallback);
    bool GetFileExists();
    QString GetFileKind();
    std::shared_ptr<SmartFolderItemTVL> DuplicateMe() const;

    bool IsAccessingBookmark() const { return AccessingBookmark; }

    QByteArray LocateRelativeData;
    QString LocateURLPath;
    QString LocateShellPath;
    QString BackupFileName;
    QByteArray LocateMacBookmarkData;
    QString LocatePath;

    // The forms of an item, as the reference stores them (also used in tests).
    static QByteArray RelativeDataFor(const QString& item);
    static QString ShellPathFor(const QString& item);

private:
    SmartFolderItemTVL() = default;
    void StartAccessing();
    void StopAccessing();

    QString LastFile;
    bool AccessingBookmark = false;
    QString xSavedMacURL;
};

Q_DECLARE_METATYPE(std::shared_ptr<SmartFolderItemTVL>)
