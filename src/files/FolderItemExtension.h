#pragma once

// File helpers of the application framework. A file item is an absolute path
// (QString); an empty text stands for "none". An item may name a file that does
// not exist yet: callers test existence themselves.

#include "platform/ResourceLookup.h"

#include <QImage>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <functional>
#include <optional>

class QIODevice;

namespace FolderItemExtension {

// ---------------------------------------------------------------------------
// Names, paths, sizes, error texts

QString FileExtension(const QString& name, bool withDot);
QString FileNameWithoutExtension(const QString& name);
QString FileNameWithNewExtension(const QString& name, const QString& newExtension);
QString CleanFileName(const QString& name);
// A name from outside (the last part of a download address, already decoded)
// made safe to create: only letters, digits, ".", "-", "_" and blanks are kept,
// no leading dot or blank, at most kMaxDownloadNameLength characters (the
// extension kept when the name is cut). Nothing left gives `fallback`.
QString SafeDownloadFileName(const QString& name, const QString& fallback);
inline constexpr int kMaxDownloadNameLength = 128;
QString FormatFileSize(double size, int mode, bool keepOneDecimal);
QString PathTVL(const QString& item, bool shortenHome);
QString RetrieveFolderItemErrMsg(int code, bool titleOnly);
// The error code of RetrieveFolderItemErrMsg for a system error number.
int FolderItemErrorCodeFromErrno(int err);
QImage IconTVL(const QString& item, int size);
// Shows the item in the file manager; false when there is nothing to show or
// no file manager could be asked.
bool RevealTVL(const QString& item);
QString UNIXPathToAbsoluteTVL(const QString& path);
QString UNIXPathToFolderItemTVL(const QString& path);

// Test seam: receives the folder RevealTVL would open instead of opening it.
void SetRevealHandlerForTests(std::function<void(const QString& item)> handler);

// ---------------------------------------------------------------------------
// Temporary files and safe saving

// Creates a new empty file "TVLTemp-" + 20 random characters + the cleaned
// extension (no dot added) in `folder`, or in the system's temporary folder when
// `folder` is empty. The file is created exclusively (mode 0600) whatever
// `create` says, so no other process can take the name in between; callers that
// write into it open it with truncation. None when the folder is unusable.
QString GetTempFolderItemTVL(bool create = false, const QString& extension = {},
                             const QString& folder = {});

// Puts the finished file `source` in the place of `destination` atomically: the
// content is copied into an exclusive temporary file in the destination's own
// folder, flushed, given the old file's mode (a new file: 0666 less the umask)
// and owner, and renamed over the destination; then the source is deleted. On
// failure the old destination is untouched and the source is left to the
// caller. The details of a failure (codes, full paths) go to the debug log;
// unless `quiet`, a box also says in plain words which file and why.
bool ApplyTempFile(const QString& source, const QString& destination, bool quiet);

// Moves the finished file `source` into `folder` under `name`, or under the
// first free "base2.ext", "base3.ext", ... when that is taken. The target is
// created exclusively first, so no existing file is ever replaced. Gives the
// placed file, or "" (with the reason in `error`) when it could not be moved;
// the source is then left where it was.
QString MoveToFreeNameTVL(const QString& source, const QString& folder, const QString& name,
                          QString* error = nullptr);

// Text encodings as the text files know them; no value means "no encoding".
using TextEncoding = std::optional<QStringConverter::Encoding>;

// Writes the text (its byte-order mark first for UTF-16/UTF-32 unless
// `noEncodingMark`) to a temporary file beside `destination` and renames it
// into its place, so the system's temporary folder plays no part. A save that
// fails removes its temporary file.
bool SaveInfoToFileTVL(const QString& destination, const QString& text, bool showErrors,
                       bool noEncodingMark,
                       TextEncoding encoding = QStringConverter::Utf8);

// Test seam for the safe save: called before each step with the step's name;
// a non-zero result makes that step fail with that system error number.
enum class SafeSaveStep { Write, Flush, Rename };
void SetSafeSaveFaultForTests(std::function<int(SafeSaveStep)> fault);

// ---------------------------------------------------------------------------
// Text files with encoding marks

void WriteEncodingBitsTVL(QIODevice& stream, TextEncoding encoding);
TextEncoding ReadEncodingBitsTVL(QIODevice& stream);
QString ReadRemainderTVL(QIODevice& stream, TextEncoding encoding);
bool ReadContentsSmartTVL(const QString& file, QString& text, TextEncoding encoding = std::nullopt,
                          bool showErrors = false, bool nativeLineEndings = false,
                          bool ensureUTF8 = false, bool ignoreEncodingMark = false);

// The byte-order mark of an encoding: FF FE / FE FF for UTF-16, the four-byte
// marks for UTF-32, nothing for UTF-8, other encodings and none.
QByteArray EncodingMarkTVL(TextEncoding encoding);
// The bytes of a text in an encoding (UTF-8 when it has none).
QByteArray EncodeTextTVL(const QString& text, TextEncoding encoding);
// Bytes as text: in the encoding when one is given, else UTF-8 when the bytes
// are valid UTF-8, else Latin-1 (so no byte is ever lost).
QString DecodeTextTVL(const QByteArray& bytes, TextEncoding encoding);

} // namespace FolderItemExtension
