#include "game/ScenePictureCache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>

#include "ui/DecodeAhead.h"

#include <list>

namespace {

struct Entry {
    QString file;
    QDateTime modified;
    qint64 size;
    QImage image;
};

struct Cache {
    std::list<Entry> entries;  // most recently used first
    qint64 bytes = 0;
    qint64 budget = 48ll * 1024 * 1024;

    void Trim()
    {
        while (bytes > budget && !entries.empty()) {
            bytes -= entries.back().image.sizeInBytes();
            entries.pop_back();
        }
    }
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

QImage Decode(const QString& file)
{
    QImageReader reader(file);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The reader marks an "@2x" file as two pixels per point, and painting would
    // then draw it at half its size; the game's buffers count pixels.
    image.setDevicePixelRatio(1.0);
    return image;
}

} // namespace

namespace ScenePictureCache {

void ReadAhead(const QString& file)
{
    DecodeAhead::Start(file, Decode);
}

QImage Load(const QString& file)
{
    Cache& cache = TheCache();
    // One stat per lookup: a file that went away or changed is not served
    // from memory.
    const QFileInfo info(file);
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
        if (it->file != file)
            continue;
        if (info.isFile() && info.lastModified() == it->modified && info.size() == it->size) {
            cache.entries.splice(cache.entries.begin(), cache.entries, it);
            return cache.entries.front().image;
        }
        cache.bytes -= it->image.sizeInBytes();
        cache.entries.erase(it);
        break;
    }
    const std::optional<DecodeAhead::Result> ahead = DecodeAhead::Take(file);
    if (!info.isFile())
        return {};
    // A picture read ahead serves when the file has not changed since.
    const bool aheadFits = ahead && ahead->modified == info.lastModified() && ahead->size == info.size();
    const QImage image = aheadFits ? ahead->image : Decode(file);
    if (image.isNull())
        return {};
    cache.entries.push_front({file, info.lastModified(), info.size(), image});
    cache.bytes += image.sizeInBytes();
    cache.Trim();
    return image;
}

void Clear()
{
    TheCache().entries.clear();
    TheCache().bytes = 0;
}

void SetBudgetBytes(qint64 bytes)
{
    TheCache().budget = bytes;
    TheCache().Trim();
}

} // namespace ScenePictureCache
