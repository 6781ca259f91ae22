#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <optional>

// Reading of the game's JSON data files, shared by the readers and the
// generator tools (header-only, so the tools need no extra sources).
namespace GameData {

// The whole file, refused when it cannot be read or is larger than `maxSize`
// (data files are small; a huge one is not ours). `what` names the file in
// messages, e.g. "scene layout".
inline std::optional<QByteArray> ReadDataFile(const QString& path, qint64 maxSize,
                                              const QString& what, QString* error)
{
    QFile file(path);
    // Only a regular file: a FIFO would block and a device never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (error) *error = QString("Cannot read the %1 %2: %3").arg(what, path, file.errorString());
        return std::nullopt;
    }
    // A buffer of the file's size; a byte more shows a file that grew since.
    const QByteArray bytes = file.size() > maxSize ? QByteArray() : file.read(file.size() + 1);
    if (file.size() > maxSize || bytes.size() > maxSize) {
        if (error) *error = QString("The %1 %2 is too large").arg(what, path);
        return std::nullopt;
    }
    return bytes;
}

// The top-level object of a JSON text; on failure `error` gets `fail`'s text.
template <typename Fail>
std::optional<QJsonObject> ParseDataObject(const QByteArray& json, Fail&& fail)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (doc.isNull()) {
        fail(parseError.errorString());
        return std::nullopt;
    }
    if (!doc.isObject()) {
        fail(QStringLiteral("the top level is not an object"));
        return std::nullopt;
    }
    return doc.object();
}

} // namespace GameData
