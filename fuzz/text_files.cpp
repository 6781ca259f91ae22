// Text files with byte-order marks: the mark is found, the rest decoded, and
// the whole file read through the path reader with each of its options.
#include "FuzzSupport.h"

#include "files/FolderItemExtension.h"
#include "util/UniversalExtension.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const FolderItemExtension::TextEncoding encoding = FolderItemExtension::ReadEncodingBitsTVL(buffer);
    FolderItemExtension::ReadRemainderTVL(buffer, encoding);
    FolderItemExtension::DecodeTextTVL(bytes, std::nullopt);
    UniversalExtension::EnsureUTF8EncodingTVL(bytes);

    const QString file = FuzzSupport::WriteScratchFile(QStringLiteral("input.txt"), data, size);
    QString text;
    FolderItemExtension::ReadContentsSmartTVL(file, text, std::nullopt, false, true, true, false);
    FolderItemExtension::ReadContentsSmartTVL(file, text, QStringConverter::Utf16LE, false, false, false, true);
    FuzzSupport::EndOfInput();
    return 0;
}
