#include "game/ScenePictureCache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>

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

} // namespace

namespace ScenePictureCache {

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
    if (!info.isFile())
        return {};
    QImageReader reader(file);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The reader marks an "@2x" file as two pixels per point, and painting would
    // then draw it at half its size; the game's buffers count pixels.
    image.setDevicePixelRatio(1.0);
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
