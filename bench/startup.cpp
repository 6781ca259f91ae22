// zorvath2-startup-bench: time from launch to the title's first frame, and the
// resident memory at the title, of the game beside a bare Qt window that shows
// the title scene picture (zorvath2-bare-window). It runs on an X display (the
// script bench/startup.sh starts Xvfb) and watches the screen: the first frame
// is the moment the title picture's pixels are on the screen, found the same
// way for both programs.
//
//   zorvath2-startup-bench <game> <bare window> <title picture> [launches]
//
// The launches alternate between the two programs after one warm-up launch of
// each; medians are printed with the ratios game / bare window.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include <signal.h>

namespace {

// A small patch from the middle of the title picture; it is searched for in a
// square around the screen's centre, where both programs show the picture.
struct Signature {
    QImage patch;
};

Signature MakeSignature(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    return {rgb.copy(rgb.width() / 2 - 12, rgb.height() / 2 - 2, 24, 4)};
}

bool Close(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6
           && std::abs(qBlue(a) - qBlue(b)) <= 6;
}

bool Shows(const QImage& shot, const Signature& sig)
{
    const QImage& p = sig.patch;
    const QRgb first = p.pixel(0, 0);
    for (int y = 0; y + p.height() <= shot.height(); ++y) {
        for (int x = 0; x + p.width() <= shot.width(); ++x) {
            if (!Close(shot.pixel(x, y), first))
                continue;
            bool all = true;
            for (int py = 0; py < p.height() && all; ++py)
                for (int px = 0; px < p.width() && all; ++px)
                    all = Close(shot.pixel(x + px, y + py), p.pixel(px, py));
            if (all)
                return true;
        }
    }
    return false;
}

// Resident memory of a process in kilobytes (VmRSS), 0 when unknown.
long ResidentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

struct Launch {
    double firstFrameMs = 0;
    long residentKb = 0;
};

// How long the program runs on after its first frame before its memory is read:
// start-up work that waits for the first frame is done by then.
constexpr int kSettleMs = 3000;
constexpr int kTimeoutMs = 30000;

std::optional<Launch> Run(const QString& program, const QStringList& args, const Signature& sig)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect all = screen->geometry();
    const int half = 220;
    const QRect area(all.center() - QPoint(half, half), QSize(2 * half, 2 * half));

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    if (!process.waitForStarted(5000)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
        return std::nullopt;
    }
    Launch result;
    bool seen = false;
    while (clock.elapsed() < kTimeoutMs && process.state() == QProcess::Running) {
        const QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        if (Shows(shot, sig)) {
            result.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
            seen = true;
            break;
        }
        QThread::msleep(2);
    }
    if (seen) {
        QThread::msleep(kSettleMs);
        result.residentKb = ResidentKb(process.processId());
    } else {
        std::fprintf(stderr, "%s: the title picture did not appear\n", qPrintable(program));
    }
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished(5000);
    // The screen is cleared by the window's going; give the server a moment.
    QThread::msleep(300);
    if (!seen)
        return std::nullopt;
    return result;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

double LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: zorvath2-startup-bench <game> <bare window> <title picture> [launches]\n");
        return 2;
    }
    const QString game = args[1], bare = args[2], picture = args[3];
    const int launches = args.size() > 4 ? std::max(1, args[4].toInt()) : 11;
    const QImage title(picture);
    if (title.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(picture));
        return 2;
    }
    const Signature sig = MakeSignature(title);

    std::vector<double> gameMs, bareMs, gameKb, bareKb;
    const double loadBefore = LoadAverage();
    // One warm-up launch each: the files are in the page cache for every timed one.
    if (!Run(bare, {picture}, sig) || !Run(game, {}, sig))
        return 1;
    for (int i = 0; i < launches; ++i) {
        const auto b = Run(bare, {picture}, sig);
        const auto g = Run(game, {}, sig);
        if (!b || !g)
            return 1;
        bareMs.push_back(b->firstFrameMs);
        bareKb.push_back(double(b->residentKb));
        gameMs.push_back(g->firstFrameMs);
        gameKb.push_back(double(g->residentKb));
        std::printf("launch %d: game %.0f ms %.1f MB, bare window %.0f ms %.1f MB\n", i + 1, g->firstFrameMs,
                    g->residentKb / 1024.0, b->firstFrameMs, b->residentKb / 1024.0);
        std::fflush(stdout);
    }
    const double gt = Median(gameMs), bt = Median(bareMs), gm = Median(gameKb), bm = Median(bareKb);
    std::printf("\nmedians of %d launches (load average %.1f before, %.1f after)\n", launches, loadBefore,
                LoadAverage());
    std::printf("time to the title's first frame: game %.0f ms, bare window %.0f ms, ratio %.2f (goal <= 1.5)\n", gt,
                bt, gt / bt);
    std::printf("resident memory at the title:    game %.1f MB, bare window %.1f MB, ratio %.2f (goal <= 2.0)\n",
                gm / 1024.0, bm / 1024.0, gm / bm);
    return 0;
}
