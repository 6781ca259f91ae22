// zorvath2-bench: medians over many runs of
//  - a scene change for every scene id: the next scene's picture at 1x and 2x,
//    its masks, and RedrawGame;
//  - a save and a reopen of a mid-game state.
// Media and speech are replaced by silent stand-ins, and message boxes are
// counted instead of shown, so only the drawing and the files are timed.

#include "core/CoreBasicUI.h"
#include "files/XMLExtension.h"
#include "game/GameServices.h"
#include "game/SavedGame.h"
#include "game/data/SceneLayout.h"
#include "game/wndMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Period and mode read back as they were set, but no code here counts time or calls anyone, so no
// timer event can fall into a measured stretch.
class SilentTimer : public GameTimer {
public:
    void SetPeriod(qint64 ms) override { period_ = ms; }
    qint64 Period() const override { return period_; }
    void SetRunMode(Mode m) override { mode_ = m; }
    Mode RunMode() const override { return mode_; }

private:
    qint64 period_ = 0;
    Mode mode_ = Mode::Off;
};

// Keeps only the movie, the volume and the geometry. The rest answers with fixed values: IsPlaying
// stays false even right after Play, and the position stays 0.
class SilentPlayer : public MoviePlayer {
public:
    void SetMovie(const QString& path) override { movie_ = path; }
    QString Movie() const override { return movie_; }
    void Play() override {}
    void Stop() override {}
    bool IsPlaying() const override { return false; }
    double Position() const override { return 0; }
    void SetPosition(double) override {}
    double Rate() const override { return 0; }
    void SetRate(double) override {}
    int Volume() const override { return volume_; }
    void SetVolume(int v) override { volume_ = v; }
    bool Repeat() const override { return false; }
    void SetRepeat(bool) override {}
    QRect Geometry() const override { return geometry_; }
    void SetGeometry(const QRect& r) override { geometry_ = r; }
    bool Visible() const override { return false; }
    void SetVisible(bool) override {}
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}

private:
    QString movie_;
    int volume_ = 0;
    QRect geometry_;
};

// Takes its own copy of the samples, so sorting leaves the caller's vector in the order of the
// runs.
double Median(std::vector<double> v)
{
    // With no samples n would be 0, and n / 2 - 1 would wrap round to a huge index.
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count has no middle value, so the two nearest are averaged: 1, 2, 3, 4 gives (v[1] +
    // v[2]) / 2 = 2.5. With 1, 2, 9 it is v[1] = 2.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Ms(const QElapsedTimer& t)
{
    // Whole milliseconds would be too coarse for one scene; 1250000 ns comes out as 1.25.
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin while it is built. A
    // platform or X display that is already set is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi turns text that is no number into 0, which the max raises to 1, so the loops run at
    // least once.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    int messages = 0;
    CoreBasicUI::SetMsgBoxInterceptor([&](const QString&) { ++messages; });
    GameServices silent;
    silent.makeTimer = [] { return std::make_unique<SilentTimer>(); };
    silent.makePlayer = [](QWidget*, PlayerKind) { return std::make_unique<SilentPlayer>(); };
    silent.speech = [] { return std::shared_ptr<SpeechEngine>(); };
    // Built before the window and, as locals go in reverse order, destroyed after it, so the
    // silent services cover the window's whole life.
    ScopedGameServices scope(silent);

    const GameData::SceneLayout& layout = GameData::SceneLayout::Installed();
    const QList<qint64> scenes = layout.SceneIds();
    if (scenes.isEmpty()) {
        std::fprintf(stderr, "No scene layout found in the resources folder.\n");
        return 1;
    }

    wndMain w;
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.SetScaleFactorForTests(1.0);

    // Scene changes.
    std::vector<double> perScene;
    // One sample for each run here, but one for each scene of each run in perScene: 15 runs over
    // 40 scenes give 15 and 600.
    std::vector<double> perPass;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer pass;
        pass.start();
        for (qint64 id : scenes) {
            QElapsedTimer t;
            t.start();
            (void)w.GetPicture(QVariant::fromValue(id), 1);
            (void)w.GetPicture(QVariant::fromValue(id), 2);
            // A scene id without layout data skips its masks and is still drawn and timed.
            if (const GameData::SceneInfo* info = layout.Scene(id)) {
                for (const QString& mask : info->maskIds)
                    (void)w.GetPicture(mask, 1);
            }
            w.SceneID = id;
            w.RedrawGame();
            perScene.push_back(Ms(t));
        }
        perPass.push_back(Ms(pass));
    }

    // Save and reopen of a mid-game state.
    QTemporaryDir dir;
    // The same file is overwritten by each save and goes with the temporary folder.
    const QString file = dir.filePath("bench.zv2");
    GameState mid;
    mid.SceneID = 21202;
    mid.saveHealth = 70;
    mid.saveIQPoints = 640;
    mid.TextSpeed = 12000;
    mid.saveItem = {"Hammer", "City Map", "Mug (Ooze)", "Loaded Gun", "Melchite", "", "", "", "", ""};
    mid.EngineCode = "31";
    mid.saveAccessedComputer = mid.saveUsedDevice = mid.saveKnowLiquid = true;
    std::vector<double> saves, reopens;
    // Four times the scene runs, so 60 samples of each kind by default.
    for (int run = 0; run < runs * 4; ++run) {
        QElapsedTimer t;
        t.start();
        // Building the XML from the state is timed together with writing it.
        XMLExtension::ApplyXMLFile(SavedGame::Write(mid), file, true);
        saves.push_back(Ms(t));
        // The same clock starts afresh, so the time of the save does not run into the reopen.
        t.restart();
        if (std::optional<GameState> back = SavedGame::Read(file)) {
            w.LoadGameState(*back);
            w.RedrawGame();
        }
        reopens.push_back(Ms(t));
    }

    std::printf("zorvath2-bench: %d runs, %lld scenes\n", runs, qlonglong(scenes.size()));
    std::printf("scene change (1x + 2x picture, masks, RedrawGame): median %.3f ms\n", Median(perScene));
    std::printf("all scenes, one pass:                              median %.1f ms\n", Median(perPass));
    std::printf("save of a mid-game state:                          median %.3f ms\n", Median(saves));
    std::printf("reopen of it (read, load, redraw):                 median %.3f ms\n", Median(reopens));
    if (messages)
        std::printf("(%d missing-picture messages were counted)\n", messages);
    return 0;
}
