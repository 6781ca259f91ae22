/*
 * Checks how text files are decoded and encoded: which marks at the start are recognised, how many
 * bytes they take and what text remains. Byte arrays take two routes, step by step over a QBuffer
 * (mark first, then the remainder) and as a whole file in a temporary folder, and both must give
 * the same text. The step-by-step route depends on that order, because reading the mark leaves the
 * device where the text begins.
 */
#include "files/FolderItemExtension.h"

#include "core/CoreBasicUI.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace FolderItemExtension;

namespace {

// The path is the same for each call on one folder, so a later call replaces the earlier bytes.
// The QFile closes on leaving the function, so the bytes are on disk before the caller opens the
// path.
QString writeTemp(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.path() + "/text.txt";
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

} // namespace

TEST(TextFiles, MarksAreRecognisedAndSkipped)
{
    // The position is the length of the mark, and stays 0 when the encoding was told from a zero
    // byte. FF FE also begins the UTF-32LE mark FF FE 00 00, so the longer mark has to be tried
    // first. Lengths are given where the bytes hold zeros, since QByteArray would otherwise stop
    // at the first one.
    struct Case {
        QByteArray bytes;
        TextEncoding encoding;
        qint64 position;
        QString text;
    } cases[] = {
        {QByteArray(), std::nullopt, 0, ""},
        {QByteArray("\xFF\xFE" "A\x00", 4), QStringConverter::Utf16LE, 2, "A"},
        {QByteArray("\xFE\xFF\x00" "A", 4), QStringConverter::Utf16BE, 2, "A"},
        {QByteArray("\xEF\xBB\xBF" "A", 4), QStringConverter::Utf8, 3, "A"},
        {QByteArray("\xFF\xFE\x00\x00" "A\x00\x00\x00", 8), QStringConverter::Utf32LE, 4, "A"},
        {QByteArray("\x00\x00\xFE\xFF\x00\x00\x00" "A", 8), QStringConverter::Utf32BE, 4, "A"},
        // No mark: a zero byte tells UTF-16 and its order.
        {QByteArray("\x00" "A", 2), QStringConverter::Utf16BE, 0, "A"},
        {QByteArray("A\x00", 2), QStringConverter::Utf16LE, 0, "A"},
        {QByteArray("A"), std::nullopt, 0, "A"},
        // Without a mark every character is kept, also leading non-ASCII ones.
        {QByteArray("\xC3\xA9" "A"), std::nullopt, 0, QString::fromUtf8("\xC3\xA9" "A")},
        {QByteArray("\xE9t\xE9"), std::nullopt, 0, QString::fromLatin1("\xE9t\xE9")},
    };
    for (const Case& c : cases) {
        QByteArray data = c.bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(ReadEncodingBitsTVL(buffer), c.encoding) << c.bytes.toHex().toStdString();
        EXPECT_EQ(buffer.pos(), c.position) << c.bytes.toHex().toStdString();
        // Goes on from where the mark reading left the buffer. With no encoding given, C3 A9 is
        // read as UTF-8, while E9 74 E9 is not valid UTF-8 and comes out as Latin-1.
        EXPECT_EQ(ReadRemainderTVL(buffer, c.encoding), c.text) << c.bytes.toHex().toStdString();

        QTemporaryDir dir;
        // The old content shows that the call replaces the text, also for the empty file.
        QString text = "stale";
        EXPECT_TRUE(ReadContentsSmartTVL(writeTemp(dir, c.bytes), text));
        EXPECT_EQ(text, c.text) << c.bytes.toHex().toStdString();
    }
}

TEST(TextFiles, WrittenMarksReadBack)
{
    const QString text = QString::fromUtf8("Zorvath \xE2\x80\x94 \xC3\xA9t\xC3\xA9\n");
    // Utf16 names no byte order, so the reader has to find it from the bytes written.
    const TextEncoding encodings[] = {QStringConverter::Utf8,    QStringConverter::Utf16LE,
                                      QStringConverter::Utf16BE, QStringConverter::Utf32LE,
                                      QStringConverter::Utf32BE, QStringConverter::Utf16};
    for (const TextEncoding& encoding : encodings) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        WriteEncodingBitsTVL(buffer, encoding);
        buffer.write(EncodeTextTVL(text, encoding));
        buffer.close();
        if (encoding == QStringConverter::Utf8) {
            EXPECT_FALSE(data.startsWith("\xEF\xBB\xBF")); // UTF-8 text gets no mark
        }

        QTemporaryDir dir;
        QString read;
        EXPECT_TRUE(ReadContentsSmartTVL(writeTemp(dir, data), read));
        EXPECT_EQ(read, text) << int(*encoding);
    }
}

TEST(TextFiles, OptionsOfTheWholeFileRead)
{
    QTemporaryDir dir;
    // The 14 bytes are the mark and six UTF-16LE units: a, CR, LF, b, CR, c. With the fifth
    // argument set, the CR LF pair becomes one line feed and the lone CR another.
    const QString marked = writeTemp(dir, QByteArray("\xFF\xFE" "a\x00\r\x00\n\x00" "b\x00\r\x00" "c\x00", 14));
    QString text;
    ASSERT_TRUE(ReadContentsSmartTVL(marked, text, std::nullopt, false, true));
    EXPECT_EQ(text, "a\nb\nc");
    // Ignoring the mark keeps its bytes in the text and leaves the encoding alone.
    ASSERT_TRUE(ReadContentsSmartTVL(marked, text, QStringConverter::Utf8, false, false, false, true));
    EXPECT_TRUE(text.startsWith(QString::fromLatin1("\xFF\xFE")));
    // A caller's encoding wins over the mark, whose bytes are skipped anyway.
    const QString utf8AfterMark = writeTemp(dir, QByteArray("\xFF\xFE" "ok\xC3\xA9"));
    ASSERT_TRUE(ReadContentsSmartTVL(utf8AfterMark, text, QStringConverter::Utf8));
    EXPECT_EQ(text, QString::fromUtf8("ok\xC3\xA9"));
    // Conversion to clean UTF-8 drops NUL characters.
    const QString withNul = writeTemp(dir, QByteArray("a\x00\x00" "b", 4));
    ASSERT_TRUE(ReadContentsSmartTVL(withNul, text, QStringConverter::Utf8, false, false, true));
    EXPECT_EQ(text, "ab");
}

TEST(TextFiles, UnreadableFileIsReported)
{
    QStringList shown;
    CoreBasicUI::SetMsgBoxInterceptor([&shown](const QString& t) { shown << t; });
    QString text = "stale";
    EXPECT_FALSE(ReadContentsSmartTVL("/nonexistent/file.txt", text, std::nullopt, true));
    EXPECT_TRUE(text.isEmpty());
    const QString expected = "The chosen file cannot be read.\n\n"
                             "ReadContentsSmartTVL() failed as the file was not found or readable.";
    EXPECT_EQ(shown, QStringList{expected});
    // The newest log line comes first.
    EXPECT_EQ(CoreBasicUI::DebugLogLines().first(), expected);

    shown.clear();
    QTemporaryDir dir;
    EXPECT_FALSE(ReadContentsSmartTVL(dir.path(), text, std::nullopt, false)); // a folder is no text file
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().first().startsWith("The chosen file cannot be read."));
    // The interceptor holds a reference to the local list, so it has to go before the list does.
    CoreBasicUI::SetMsgBoxInterceptor({});
}
