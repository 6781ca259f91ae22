// The voice script reader.
#include "FuzzSupport.h"

#include "game/data/VoiceScript.h"

// Loads the input as script JSON and, if that succeeds, looks up each file name the script lists.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    GameData::VoiceScript script;
    QString error;
    if (script.LoadJson(json, QStringLiteral("fuzz.json"), &error)) {
        for (const QString& file : script.Files()) {
            // A listed name must have a line; Text and Speaker then run on that name, their
            // results unused.
            FUZZ_CHECK(script.Line(file));
            script.Text(file);
            script.Speaker(file);
        }
    }
    FuzzSupport::EndOfInput();
    return 0;
}
