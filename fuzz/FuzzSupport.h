#pragma once

// What every fuzz target shares: an offscreen application with private XDG
// folders (so no run touches the user's files), message boxes and the debug
// log kept out of the way, and a scratch file for readers that take a path.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FuzzSupport {

// Once, from LLVMFuzzerInitialize.
void Initialize(int* argc, char*** argv);

// The private scratch folder made by Initialize.
QString ScratchFolder();

// Writes the input to a file of that name in the scratch folder; its path.
QString WriteScratchFile(const QString& name, const uint8_t* data, size_t size);

// Forgets what the last input left in the debug log, so that memory stays flat
// over millions of inputs.
void EndOfInput();

} // namespace FuzzSupport

// A fault the sanitizers cannot see (a value that does not read back): stops
// the run the way a crash does, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                       \
            abort();                                                                                                   \
        }                                                                                                              \
    } while (false)
