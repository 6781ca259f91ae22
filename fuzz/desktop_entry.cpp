// Desktop entries (the maker's apps menu reads every com.tavrelsw.* entry).
#include "FuzzSupport.h"

#include "platform/DesktopApplications.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = FuzzSupport::WriteScratchFile(QStringLiteral("com.tavrelsw.Fuzz.desktop"), data, size);
    // The result of resolving is dropped: the target only looks for input that brings the reader
    // or the resolver down. An entry that does not read ends here, since it has no Exec to
    // resolve.
    if (const auto entry = DesktopApplications::ReadEntry(file, QStringLiteral("com.tavrelsw.Fuzz")))
        DesktopApplications::ResolveExecutable(entry->Exec);
    FuzzSupport::EndOfInput();
    return 0;
}
