// The XML reader with its query paths: the first line of the input is a path,
// the rest a document; every typed getter runs with that path.
#include "FuzzSupport.h"

#include "files/XMLData.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = bytes.indexOf('\n');
    const QString path = QString::fromUtf8(newline < 0 ? bytes : bytes.left(newline));
    const QByteArray document = newline < 0 ? QByteArray() : bytes.mid(newline + 1);

    const XMLData fromText = XMLData::CreateFromString(QString::fromUtf8(document), false);
    const XMLData fromFile =
        XMLData::CreateFromFile(FuzzSupport::WriteScratchFile(QStringLiteral("input.xml"),
                                                              reinterpret_cast<const uint8_t*>(document.constData()),
                                                              size_t(document.size())),
                                false);
    for (const XMLData& x : {fromText, fromFile}) {
        x.GetRawString(path);
        x.GetInteger(path, 0);
        x.GetDouble(path, 0);
        x.GetBoolean(path, false);
        x.GetURLDecodedString(path, {});
        x.GetURLDecodedString(path, {}, true);
        x.GetHTMLDecodedString(path, {});
        x.GetColor(path, {});
        x.GetDate(path, {});
        x.GetFile(path, {});
        x.GetRawStrings(path);
        x.GetArray(path, QStringLiteral("item"), true, false);
        // Not ToString: Qt's serialiser escapes each "&" and "<" by a replace
        // in place (quadratic), and the program never serialises a view.
        x.GetXMLData(path).GetElementName();
    }
    FuzzSupport::EndOfInput();
    return 0;
}
