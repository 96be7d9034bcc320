// Composing a ten-page form from ten 8-bit A4 scans at 300 dpi (2480 x 3508
// pixels each), all ten inserted in the compose dialog:
//   ComposeApply/meter:1  the time from OK to the last page adapted
//                         (exitNewDialog with its meter window);
//   ComposeApply/meter:0  the same without a meter window (its share);
//   ReadAndAdaptTen/kept:0  the same ten files read and adapted alone, as
//                         the images benchmark does it: each picture goes
//                         before the next comes, so its memory serves again;
//   ReadAndAdaptTen/kept:1  the same, all ten pictures kept as a form keeps
//                         them (about 120 MB touched for the first time).
// Target: the apply adds at most 10 % to the sum. While the apply runs a
// timer of 10 ms keeps ticking: the meter window pumps the application's
// events; `max_gap_ms` is the longest time the application did not answer.
// The scans are written by ImageMagick into $ZV_BENCH_DIR (else a temporary
// directory) first.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "formdia_compose.h"
#include "formular.h"
#include "formular_compose.h"
#include "image.h"
#include "imageview.h"
#include "offscreen_app.h"
#include "scripted_messages.h"
#include "work_dir.h"

using namespace zorvan;

namespace {

constexpr int kPages = 10;

struct Setting {
    std::filesystem::path dir;
    std::vector<std::string> scans;
    QWidget* window = nullptr;
};

Setting& setting() {
    static Setting s;
    return s;
}

// Ten scans made by ImageMagick: the first drawn, the others its copies
// under their own names.
bool makeScans() {
    Setting& s = setting();
    if (!s.scans.empty())
        return true;
    s.dir = bench::workDir();
    const std::string first = (s.dir / "scan1.bmp").string();
    const std::string command = "convert -size 2480x3508 gradient:white-gray80 -swirl 90 "
                                "-units PixelsPerInch -density 300 -colors 200 -compress none "
                                "BMP3:" +
                                first + " 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return false;
    s.scans.push_back(first);
    for (int i = 2; i <= kPages; ++i) {
        const std::string copy = (s.dir / ("scan" + std::to_string(i) + ".bmp")).string();
        std::filesystem::copy_file(first, copy);
        s.scans.push_back(copy);
    }
    return true;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A4 pages of 210 x 297 mm, as the images benchmark adapts to.
void a4Pages() {
    for (int i = 0; i < kPages; ++i) {
        theForm.page(i).setImage(nullptr);
        theForm.page(i).paper = NamedParameter(Unit::cm, 210, 297, "DINA4");
    }
}

void ReadAndAdaptTen(benchmark::State& state) {
    platform::ScriptedMessages boxes;
    if (!makeScans()) {
        state.SkipWithError("no scans (ImageMagick missing?)");
        return;
    }
    a4Pages();
    const Device screen = screenDevice(*setting().window);
    for (auto _ : state) {
        // Kept until all ten are done, as the form keeps them (unless the
        // argument is 0: each one goes before the next comes, as in the
        // images benchmark, so that its memory is used again).
        std::vector<std::unique_ptr<Image>> kept;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPages; ++i) {
            SilentProgress meter;
            std::unique_ptr<Image> image(Image::processHeader(setting().scans[i].c_str()));
            const int file = ::open(setting().scans[i].c_str(), O_RDONLY);
            const bool done =
                image && image->readImage(file, meter) == 0 &&
                image->mkMemHdc(screen, theForm.getWidth(i), theForm.getHeight(i), meter) == 0;
            ::close(file);
            if (!done)
                state.SkipWithError("read or adaptation failed");
            benchmark::DoNotOptimize(image.get());
            if (state.range(0) != 0)
                kept.push_back(std::move(image));
        }
        state.SetIterationTime(secondsSince(start));
    }
}

void ComposeApply(benchmark::State& state) {
    platform::ScriptedMessages boxes;
    if (!makeScans()) {
        state.SkipWithError("no scans (ImageMagick missing?)");
        return;
    }
    QWidget* window = setting().window;
    double maxGap = 0;
    for (auto _ : state) {
        // The working pages as the dialog leaves them after ten inserts.
        a4Pages();
        for (int i = 0; i < kPages; ++i) {
            composeState().workPages[i].paper = theForm.page(i).paper;
            composeState().workPages[i].newImage(Image::processHeader(setting().scans[i].c_str()));
            composeState().workPages[i].setImageName(
                ("scan" + std::to_string(i + 1) + ".bmp").c_str());
            composeState().imagePaths[i] = setting().scans[i];
        }
        QElapsedTimer sinceTick;
        double gap = 0;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout,
                         [&] { gap = std::max(gap, static_cast<double>(sinceTick.restart())); });
        tick.start();
        sinceTick.start();

        const auto start = std::chrono::steady_clock::now();
        if (state.range(0) != 0) {
            exitNewDialog(theForm, window);
        } else {
            SilentProgress quiet;
            exitNewDialog(theForm, window, quiet);
        }
        state.SetIterationTime(secondsSince(start));

        gap = std::max(gap, static_cast<double>(sinceTick.elapsed()));
        maxGap = std::max(maxGap, gap);
        for (int i = 0; i < kPages; ++i)
            if (theForm.page(i)() == nullptr || theForm.page(i)()->getHdc() == nullptr)
                state.SkipWithError("a page was not adapted");
    }
    state.counters["max_gap_ms"] = maxGap;
    a4Pages();
}

} // namespace

BENCHMARK(ReadAndAdaptTen)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(5);
BENCHMARK(ComposeApply)
    ->ArgName("meter")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(5);

int main(int argc, char** argv) {
    bench::OffscreenApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    setting().window = &window;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
