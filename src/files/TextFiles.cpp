/*
 * Turns the bytes of a file into text and back when the encoding may be unknown.
 * ReadEncodingBitsTVL looks at the first four bytes, names the encoding and leaves the stream
 * where the text begins; DecodeTextTVL then decodes what follows. ReadContentsSmartTVL joins these
 * steps for a whole file and adds error reports and line-end handling. In writing, mark and text
 * are separate steps: WriteEncodingBitsTVL has to run before the bytes from EncodeTextTVL are
 * written, since those hold no mark.
 */
#include "files/FileReport.h"
#include "files/FolderItemExtension.h"

#include "base/DebugLog.h"
#include "util/UniversalExtension.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

namespace FolderItemExtension {

QByteArray EncodingMarkTVL(TextEncoding encoding)
{
    // No encoding gives no mark, and UTF-8 falls to the empty default below, so an empty result is
    // a normal answer.
    if (!encoding)
        return {};
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    switch (*encoding) {
    case QStringConverter::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case QStringConverter::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case QStringConverter::Utf32BE:
        // The length is passed because the mark holds zero bytes: without it the constructor would
        // stop at the first one.
        return QByteArray("\x00\x00\xFE\xFF", 4);
    case QStringConverter::Utf32LE:
        return QByteArray("\xFF\xFE\x00\x00", 4);
    case QStringConverter::Utf16:
        return littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    case QStringConverter::Utf32:
        // Without its mark a UTF-32 file would be read back as UTF-16.
        return littleEndian ? QByteArray("\xFF\xFE\x00\x00", 4) : QByteArray("\x00\x00\xFE\xFF", 4);
    default:
        return {};
    }
}

QByteArray EncodeTextTVL(const QString& text, TextEncoding encoding)
{
    QStringEncoder encoder(encoding.value_or(QStringConverter::Utf8));
    return encoder.encode(text);
}

QString DecodeTextTVL(const QByteArray& bytes, TextEncoding encoding)
{
    // Marks are skipped by position before decoding; one still in the bytes is
    // part of the text.
    if (encoding) {
        QStringDecoder decoder(*encoding, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    // UTF-8 goes first because it is strict: the bytes E9 20 are not valid UTF-8, so they fall
    // through to Latin-1 and become "é" and a space. Latin-1 has a character for each byte value,
    // so that last step cannot fail.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

void WriteEncodingBitsTVL(QIODevice& stream, TextEncoding encoding)
{
    const QByteArray mark = EncodingMarkTVL(encoding);
    if (!mark.isEmpty())
        stream.write(mark);
}

TextEncoding ReadEncodingBitsTVL(QIODevice& stream)
{
    stream.seek(0);
    const QByteArray head = stream.peek(4);
    stream.seek(0);
    auto startsWith = [&head](const char* bytes, int n) {
        return head.size() >= n && head.left(n) == QByteArray(bytes, n);
    };
    struct Mark {
        const char* bytes;
        int length;
        QStringConverter::Encoding encoding;
    };
    // The order matters: FF FE 00 00 also begins with the UTF-16LE mark FF FE, so the four-byte
    // marks have to be tried before the two-byte ones.
    static const Mark kMarks[] = {
        {"\xFF\xFE\x00\x00", 4, QStringConverter::Utf32LE},
        {"\x00\x00\xFE\xFF", 4, QStringConverter::Utf32BE},
        {"\xFF\xFE", 2, QStringConverter::Utf16LE},
        {"\xFE\xFF", 2, QStringConverter::Utf16BE},
        {"\xEF\xBB\xBF", 3, QStringConverter::Utf8},
    };
    for (const Mark& m : kMarks) {
        if (startsWith(m.bytes, m.length)) {
            stream.seek(m.length);
            return m.encoding;
        }
    }
    // A guess from the first character: "A" is 00 41 in UTF-16BE and 41 00 in UTF-16LE. The stream
    // stays at 0, as there is no mark to skip.
    if (head.size() >= 1 && head.at(0) == '\0')
        return QStringConverter::Utf16BE;
    if (head.size() >= 2 && head.at(1) == '\0')
        return QStringConverter::Utf16LE;
    // No mark: the text starts at the first byte, whatever that byte is.
    return std::nullopt;
}

QString ReadRemainderTVL(QIODevice& stream, TextEncoding encoding)
{
    return DecodeTextTVL(stream.readAll(), encoding);
}

bool ReadContentsSmartTVL(const QString& file, QString& text, TextEncoding encoding, bool showErrors,
                          bool nativeLineEndings, bool ensureUTF8, bool ignoreEncodingMark)
{
    text.clear();
    auto fail = [showErrors](const QString& detail) {
        const QString message = QStringLiteral("The chosen file cannot be read.") + kEOL + kEOL + detail;
        CoreBasicUI::DebugLogTVL(message);
        if (showErrors)
            ReportFileProblem(message, true);
        return false;
    };
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists() || !info.isReadable())
        return fail(QStringLiteral("ReadContentsSmartTVL() failed as the file was not found or readable."));

    QFile stream(file);
    if (!stream.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Please ensure you have adequate permissions to access this file."));
    TextEncoding detected;
    if (!ignoreEncodingMark)
        detected = ReadEncodingBitsTVL(stream);
    // The caller's encoding wins over a detected one; the mark is skipped anyway.
    if (!ignoreEncodingMark && encoding)
        detected = encoding;
    const QByteArray bytes = stream.readAll();
    // readAll() does not report a failure itself; a read that broke off shows only in the stream's
    // error, so it is checked before the bytes are used.
    if (stream.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Please ensure you have adequate permissions to access this file."));
    stream.close();
    text = DecodeTextTVL(bytes, detected);

    if (nativeLineEndings) {
        // Pairs go first: if single returns were replaced before them, each pair would leave its
        // line feed behind as a second line end.
        text.replace(QLatin1String("\r\n"), QLatin1String(kEOL));
        text.replace(QLatin1Char('\r'), QLatin1String(kEOL));
    }
    if (ensureUTF8)
        text = UniversalExtension::EnsureUTF8EncodingTVL(text);
    return true;
}

} // namespace FolderItemExtension
