// Property-list values: any document that reads gives a value that is written
// and read back unchanged.
#include "FuzzSupport.h"

#include "platform/PlistValue.h"
#include "util/UniversalExtension.h"

// Reads each input twice, first with no list for dropped values and then with one, and holds both
// results to the same checks.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool dropBadValues : {false, true}) {
        QString error;
        QStringList dropped;
        const PlistValue value = PlistValue::fromXml(xml, &error, {}, dropBadValues ? &dropped : nullptr);
        // A null value means the input was refused, which is normal for fuzzed bytes; the loop
        // goes on so that the other mode still gets its turn.
        if (value.isNull())
            continue;
        FUZZ_CHECK(value.isWritable());
        // No drop list is passed here, even when the first read had one.
        const PlistValue back = PlistValue::fromXml(value.toXml(), &error);
        FUZZ_CHECK(back == value);
    }
    UniversalExtension::ToCFArrayTVL(QString::fromUtf8(xml));
    FuzzSupport::EndOfInput();
    return 0;
}
