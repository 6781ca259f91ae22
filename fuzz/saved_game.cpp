// The saved-game reader (a .zv2 file opened by the player): read, and when it
// loads, written back and read again, which must give the same game.
#include "FuzzSupport.h"

#include "files/XMLExtension.h"
#include "game/SavedGame.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = FuzzSupport::WriteScratchFile(QStringLiteral("input.zv2"), data, size);
    const std::optional<GameState> state = SavedGame::Read(file);
    if (state) {
        const QString again = FuzzSupport::ScratchFolder() + QStringLiteral("/again.zv2");
        QFile out(again);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(SavedGame::Write(*state).toByteArray());
        out.close();
        const std::optional<GameState> back = SavedGame::Read(again);
        FUZZ_CHECK(back && *back == *state);
    }
    FuzzSupport::EndOfInput();
    return 0;
}
