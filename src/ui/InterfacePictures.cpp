/*
 * Finds PNG pictures by name, decodes them and keeps them in one cache for the process. ReadAhead
 * may start a decode for a file; a later Picture call for the same name takes that result if the
 * file has not changed, and otherwise decodes the file itself. The accessor functions at the end
 * are generated from the picture list and all go through Picture.
 */
#include "ui/InterfacePictures.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include "platform/ResourceLookup.h"
#include "ui/DecodeAhead.h"

namespace InterfacePictures {

namespace {

std::function<QString(const QString&)> g_lookup;

QHash<QString, QImage>& Cache()
{
    static QHash<QString, QImage> cache;
    return cache;
}

QString Locate(const QString& fileName)
{
    if (g_lookup)
        return g_lookup(fileName);
    // The interface pictures sit at the top of the resources folder.
    const QString path = FolderItemExtension::GetLocalSupportFileTVL(false, {fileName});
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return path;
    return {};
}

QImage Decode(const QString& path)
{
    QImageReader reader(path, "png");
    return reader.read();
}

} // namespace

void ReadAhead(const QString& pictureName)
{
    // Picture returns a cached image before it looks for a decoded-ahead one, so a decode started
    // here would never be collected.
    if (Cache().contains(pictureName))
        return;
    DecodeAhead::Start(Locate(FileNameFor(pictureName)), Decode);
}

QString FileNameFor(const QString& pictureName)
{
    if (pictureName.endsWith(QLatin1String("2x")))
        return pictureName.chopped(2) + QStringLiteral("@2x.png");
    return pictureName + QStringLiteral(".png");
}

QImage Picture(const QString& pictureName)
{
    const auto cached = Cache().constFind(pictureName);
    if (cached != Cache().cend())
        return *cached;
    const QString path = Locate(FileNameFor(pictureName));
    const std::optional<DecodeAhead::Result> ahead = DecodeAhead::Take(path);
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    // A result decoded ahead counts only while the file still has the same modification time and
    // size. If the file was replaced in between, the new one is decoded here.
    const bool aheadFits = ahead && ahead->modified == info.lastModified() && ahead->size == info.size();
    const QImage image = aheadFits ? ahead->image : Decode(path);
    if (!image.isNull())
        Cache().insert(pictureName, image);
    return image;
}

void SetLookupForTests(std::function<QString(const QString& fileName)> lookup)
{
    g_lookup = std::move(lookup);
}

void ClearCacheForTests()
{
    Cache().clear();
}

} // namespace InterfacePictures

#define ZV_DEFINE_INTERFACE_PICTURE(name)                                                                \
    QImage name() { return InterfacePictures::Picture(QStringLiteral(#name)); }
// Each list entry becomes a function that passes its own name on as text, so an entry must match
// the picture's file name.
ZV_INTERFACE_PICTURES(ZV_DEFINE_INTERFACE_PICTURE)
#undef ZV_DEFINE_INTERFACE_PICTURE
