#pragma once

#include <QImage>
#include <QString>

// Decoded scene pictures, kept for the next scene change. Only pictures that
// were found and decoded are kept, and only the most recently used ones up to
// a byte budget, so the whole world is never held in memory; a missing file is
// looked for again on every call.
namespace ScenePictureCache {

// The picture in `file`, or a null image when the file does not exist or
// does not decode.
QImage Load(const QString& file);
// Starts decoding `file` on a worker thread; the next Load of it takes that
// picture instead of reading the file again (main thread only).
void ReadAhead(const QString& file);

void Clear();
void SetBudgetBytes(qint64 bytes);

} // namespace ScenePictureCache
