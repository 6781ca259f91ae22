// The rules against the game's data: every mask, colour and voice file a rule
// uses must be in the scene layout and the voice script that the resources
// are generated from, and every scene and slot has one set of rules.
#include "SceneTestWindow.h"

#include "game/data/VoiceScript.h"
#include "game/scenes/SceneEngine.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include <set>

using namespace Scenes;

namespace {

// Loads the script once, on first use, and shares it. The check is EXPECT because ASSERT returns
// without a value, which this lambda cannot do. A failed load is reported in the test that called
// first; later callers get the same object.
const GameData::VoiceScript& Script()
{
    static const GameData::VoiceScript script = [] {
        GameData::VoiceScript s;
        QString error;
        EXPECT_TRUE(s.LoadFile(QStringLiteral(ZV_SOURCE_DIR "/resources/voice/VoiceScript.json"), &error))
            << error.toStdString();
        return s;
    }();
    return script;
}

struct Use {
    QString where;
    // Points into the rules themselves, so those must outlive the list.
    const Effect* effect;
};

// Walks the tree depth first: an effect is listed before its nested ones, and both branches are
// taken, whichever of them would run in play.
void Collect(const Effects& effects, const QString& where, std::vector<Use>& uses)
{
    for (const Effect& e : effects) {
        uses.push_back({where, &e});
        Collect(e.then, where, uses);
        Collect(e.otherwise, where, uses);
    }
}

std::vector<Use> AllEffects()
{
    std::vector<Use> uses;
    for (const Region& region : AllRegions()) {
        for (const SceneBlock& block : region.scenes) {
            // A block can serve several scenes; its first id names it in messages.
            const QString where = QString("%1 scene %2").arg(region.name).arg(block.ids.front());
            for (const MaskTest& test : block.tests)
                for (const Row& row : test.rows)
                    Collect(row.effects, where, uses);
            Collect(block.finally, where, uses);
        }
        for (const ItemRule& rule : region.items)
            Collect(rule.effects, QString("%1 slot %2").arg(region.name).arg(rule.slot), uses);
    }
    return uses;
}

} // namespace

TEST(SceneData, EveryMaskAndColourOfTheRulesIsInTheLayout)
{
    const GameData::SceneLayout& layout = SceneTest::Layout();
    for (const Region& region : AllRegions()) {
        for (const SceneBlock& block : region.scenes) {
            QString drawn;  // a test without mask reads the mask drawn before it
            for (const MaskTest& test : block.tests) {
                if (test.mask.isValid())
                    drawn = test.mask.toString();
                for (const Row& row : test.rows) {
                    // A row for any colour has no colour to look for in the mask.
                    if (row.colour.any)
                        continue;
                    SCOPED_TRACE(QString("scene %1, mask %2, colour %3")
                                     .arg(block.ids.front())
                                     .arg(drawn, row.colour.Name())
                                     .toStdString());
                    const GameData::MaskLayout* mask = layout.Mask(drawn);
                    // Stops the whole test at an unknown mask, while a missing spot below is
                    // reported and the loop goes on.
                    ASSERT_NE(mask, nullptr);
                    EXPECT_TRUE(layout.ClickPoint(drawn, row.colour.rgb)) << "the colour has no spot";
                }
            }
            for (qint64 id : block.ids)
                EXPECT_NE(layout.Scene(id), nullptr) << "scene " << id << " has no picture in the layout";
        }
    }
}

TEST(SceneData, EveryLineOfTheRulesIsInTheScriptWithItsSpeaker)
{
    for (const Use& use : AllEffects()) {
        const Effect& e = *use.effect;
        // These three kinds are looked up by their text as a voice file; the others are skipped.
        if (e.kind != Effect::Kind::Say && e.kind != Effect::Kind::Die && e.kind != Effect::Kind::Narrate)
            continue;
        SCOPED_TRACE((use.where + ": " + e.text).toStdString());
        const GameData::VoiceLine* line = Script().Line(e.text);
        ASSERT_NE(line, nullptr);
        if (e.kind == Effect::Kind::Narrate) {
            EXPECT_TRUE(line->narration);
        } else {
            EXPECT_FALSE(line->narration);
            // A death line must be the hero's own, whatever speaker the effect names.
            EXPECT_EQ(line->speaker, e.kind == Effect::Kind::Die ? kHero : e.speaker);
        }
    }
}

// The step procedures name their lines in code: every voice file written in
// this folder's sources must be in the script too.
TEST(SceneData, EveryVoiceFileInTheRuleSourcesIsInTheScript)
{
    // Matches a quoted name without spaces that ends in .m4a or .4ma and captures it without the
    // quotes, so "2003-Dead.m4a" in a source gives 2003-Dead.m4a.
    const QRegularExpression literal(QStringLiteral("\"([^\"\\s]+\\.(?:m4a|4ma))\""));
    int seen = 0;
    // No subfolders: the iterator lists just this folder's .cpp and .h files.
    QDirIterator it(QStringLiteral(ZV_SOURCE_DIR "/src/game/scenes"), {"*.cpp", "*.h"}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(file.readAll());
        for (const auto& m : literal.globalMatch(source)) {
            ++seen;
            EXPECT_NE(Script().Line(m.captured(1)), nullptr)
                << m.captured(1).toStdString() << " in " << it.fileName().toStdString();
        }
    }
    // Without this the test would pass if the pattern or the folder matched nothing.
    EXPECT_GT(seen, 0);
}

TEST(SceneData, EverySceneAndEverySlotHasOneSetOfRules)
{
    std::set<qint64> scenes;
    std::map<int, QString> slotRegions;
    for (const Region& region : AllRegions()) {
        for (const SceneBlock& block : region.scenes)
            for (qint64 id : block.ids)
                EXPECT_TRUE(scenes.insert(id).second) << "scene " << id << " twice, again in " << region.name;
        for (const ItemRule& rule : region.items) {
            // emplace keeps the region seen first. A slot may have several rules, but they have to
            // stand in the same region: fresh is true for the first, and for later ones the stored
            // name must equal the current one.
            const auto [it, fresh] = slotRegions.emplace(rule.slot, region.name);
            EXPECT_TRUE(fresh || it->second == region.name) << "slot " << rule.slot << " in two regions";
        }
    }
}
