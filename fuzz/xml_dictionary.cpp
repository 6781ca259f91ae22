// The Dictionary-XML codec: a document is read into a dictionary, which is
// written out again and read back.
#include "FuzzSupport.h"

#include "files/XMLExtension.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString xml = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QVariantMap> map = XMLExtension::AsDictionaryFromXMLStringTVL(xml);
    if (map) {
        const std::optional<QString> written = XMLExtension::AsXMLStringTVL(*map);
        if (written)
            XMLExtension::AsDictionaryFromXMLStringTVL(*written);
    }
    FuzzSupport::EndOfInput();
    return 0;
}
