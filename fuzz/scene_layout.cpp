// The scene layout reader: a layout file that loads answers every question
// the game and its tests ask of it.
#include "FuzzSupport.h"

#include "game/data/SceneLayout.h"

// Loads the input as layout JSON and, only if that succeeds, walks the scenes and masks by the ids
// the layout itself lists, so each lookup has to find its entry.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    GameData::SceneLayout layout;
    QString error;
    if (layout.LoadJson(json, QStringLiteral("fuzz.json"), &error)) {
        for (qint64 id : layout.SceneIds()) {
            const GameData::SceneInfo* scene = layout.Scene(id);
            // The pointer is dereferenced from the next line on, so a listed id without a scene
            // must stop here.
            FUZZ_CHECK(scene);
            scene->Facing();
            // Takes the scene's number here and a state's picture id further down, so both kinds
            // of argument are run.
            GameData::SceneLayout::PictureStem(id);
            for (const GameData::Hotspot& figure : scene->figures) {
                figure.Bounds();
                figure.Path();
            }
            for (const GameData::SceneState& state : scene->states) {
                // A layout that loads may not hold a state without a picture id.
                FUZZ_CHECK(!state.pictureId.isEmpty());
                GameData::SceneLayout::PictureStem(state.pictureId);
            }
        }
        for (const QString& id : layout.MaskIds()) {
            const GameData::MaskLayout* mask = layout.Mask(id);
            FUZZ_CHECK(mask);
            for (const GameData::Hotspot& h : mask->hotspots) {
                h.Bounds();
                h.Path();
            }
        }
    }
    FuzzSupport::EndOfInput();
    return 0;
}
