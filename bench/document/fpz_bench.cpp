// The compressed form file (*.fpz) beside the portable one (*.fpo) and the
// tools a user would otherwise compress scans with. Ten A4 pages at 300 dpi
// (2480 x 3508 pixels) made with ImageMagick from the example form's scan,
// each with noise of its own: one form of grey pages, one of black and
// white pages.
//
// Judged in one run:
// - size: the grey form's .fpz at most 1.1 times the ten pages as PNG
//   optimised by optipng, the black and white one at most 1.1 times the ten
//   pages as Group 4 TIFF (tiffcp -c g4); the counters of BM_Sizes;
// - open: the way from the command line to the first painted page
//   (BM_OpenToFirstPaint) for the .fpz at most twice that for the .fpo;
// - save: BM_WriteForm for the .fpz at most twice that for the .fpo.
// The files lie in $ZV_BENCH_DIR, else the working directory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>

#include "fieldsto.h"
#include "formular.h"
#include "formular_windows.h"
#include "formwin.h"
#include "image.h"
#include "image_memory.h"
#include "progress.h"
#include "scripted_messages.h"

using namespace zorvan;

namespace {

namespace fs = std::filesystem;

constexpr int kPages = Formular::maxPages;

struct Setting {
    fs::path dir;
    std::vector<std::string> greyPages; // BMP files
    std::vector<std::string> blackWhitePages;
    std::string form(const char* kind, const char* extension) const {
        return (dir / (std::string(kind) + extension)).string();
    }
};

Setting& setting() {
    static Setting s;
    return s;
}

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::abort();
    }
}

std::int64_t sizeOf(const std::string& path) {
    return static_cast<std::int64_t>(fs::file_size(path));
}

// The pages of `bitmaps` as the form's pages, each holding its DIB.
void makeForm(const std::vector<std::string>& bitmaps, const std::string& name) {
    for (int i = 0; i < kPages; ++i) {
        Page& page = theForm.page(i);
        page.paper = NamedParameter(Unit::cm, 210, 297);
        std::unique_ptr<Image> image(
            Image::processHeader(bitmaps[static_cast<std::size_t>(i)].c_str()));
        const int file = ::open(bitmaps[static_cast<std::size_t>(i)].c_str(), O_RDONLY);
        SilentProgress quiet;
        if (!image || image->readImage(file, quiet) != 0)
            std::abort();
        ::close(file);
        page.setImage(image.release());
        page.setImageName("scan.bmp");
    }
    theForm.pageCount = kPages;
    theForm.setFname(name);
}

double processCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Sizes of the ten pages as the .fpo, the .fpz and the peers' files.
void BM_Sizes(benchmark::State& state, bool blackWhite) {
    const Setting& s = setting();
    const char* kind = blackWhite ? "bw" : "grey";
    std::int64_t peers = 0;
    for (auto _ : state) {
        peers = 0;
        const auto& pages = blackWhite ? s.blackWhitePages : s.greyPages;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::string base = (s.dir / (std::string(kind) + std::to_string(i))).string();
            if (blackWhite) {
                run("convert '" + pages[i] + "' -compress none '" + base +
                    ".tif' && tiffcp -c g4 '" + base + ".tif' '" + base + ".g4.tif'");
                peers += sizeOf(base + ".g4.tif");
            } else {
                run("convert '" + pages[i] + "' '" + base + ".png' && optipng -quiet -force '" +
                    base + ".png'");
                peers += sizeOf(base + ".png");
            }
        }
    }
    const auto portable = static_cast<double>(sizeOf(s.form(kind, ".fpo")));
    const auto compressed = static_cast<double>(sizeOf(s.form(kind, ".fpz")));
    state.counters["fpo_MB"] = portable / 1e6;
    state.counters["fpz_KB"] = compressed / 1e3;
    state.counters[blackWhite ? "g4tiff_KB" : "optipng_KB"] = static_cast<double>(peers) / 1e3;
    state.counters["fpz_per_peer"] = compressed / static_cast<double>(peers);
}

void BM_WriteForm(benchmark::State& state, bool blackWhite, const char* extension) {
    const Setting& s = setting();
    const char* kind = blackWhite ? "bw" : "grey";
    makeForm(blackWhite ? s.blackWhitePages : s.greyPages, s.form(kind, extension));
    const double before = processCpuMs();
    for (auto _ : state)
        if (write(theForm) != 0)
            state.SkipWithError("write failed");
    // The time of all threads, the compressing ones too.
    state.counters["process_cpu_ms"] =
        (processCpuMs() - before) / static_cast<double>(state.iterations());
    state.counters["file_KB"] = static_cast<double>(sizeOf(s.form(kind, extension))) / 1e3;
}

// Whether a widget has been painted since the watch began.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* widget) { widget->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

// From the command line to the first painted page, as a new program opens
// a form: no page images held, their memory given back to the system.
void BM_OpenToFirstPaint(benchmark::State& state, bool blackWhite, const char* extension) {
    const std::string form = setting().form(blackWhite ? "bw" : "grey", extension);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kPages; ++i)
            theForm.page(i).setImage(nullptr);
        ::malloc_trim(0);
        releaseKeptImageMemory();
        state.ResumeTiming();
        auto window =
            std::make_unique<FormWindow>(std::vector<std::string>{form}, "/opt/zorvan/zorvan");
        if (theForm.getName() != form || !theForm.page(kPages - 1)())
            state.SkipWithError("the form was not read");
        FirstPaint painted(window->pageArea());
        window->show();
        while (!painted.seen)
            QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Sizes, grey, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Sizes, bw, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_WriteForm, grey_fpo, false, ".fpo")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_WriteForm, grey_fpz, false, ".fpz")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_WriteForm, bw_fpo, true, ".fpo")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_WriteForm, bw_fpz, true, ".fpz")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_OpenToFirstPaint, grey_fpo, false, ".fpo")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_OpenToFirstPaint, grey_fpz, false, ".fpz")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_OpenToFirstPaint, bw_fpo, true, ".fpo")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_OpenToFirstPaint, bw_fpz, true, ".fpz")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ScriptedMessages boxes;
    fieldInitMem();
    textFieldInitMem();
    Setting& s = setting();
    const char* base = std::getenv("ZV_BENCH_DIR");
    std::string pattern = (fs::path(base ? base : ".") / "zv_fpz_bench.XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 1;
    s.dir = fs::absolute(pattern);

    // The main window's settings: a measures file, so that opening asks nothing.
    const std::string measures = (s.dir / "a4.par").string();
    std::FILE* par = std::fopen(measures.c_str(), "w");
    std::FILE* ini = std::fopen((s.dir / "Zorvan.ini").c_str(), "w");
    if (!par || !ini)
        return 1;
    std::fputs("DINA4 210 297 cm\n", par);
    std::fprintf(ini,
                 "[Zorvan]\nMa\xdf"
                 "e=%s\n",
                 measures.c_str());
    std::fclose(par);
    std::fclose(ini);
    ::setenv("XDG_CONFIG_HOME", s.dir.c_str(), 1);

    // The scan at 300 dpi, slightly noisy as a scanner gives it, grey and
    // black and white.
    const std::string scan = std::string(ZV_SOURCE_DIR) + "/examples/antrag1.bmp";
    for (int i = 0; i < kPages; ++i) {
        const std::string grey = (s.dir / ("grey" + std::to_string(i) + ".bmp")).string();
        const std::string bw = (s.dir / ("bw" + std::to_string(i) + ".bmp")).string();
        // netpbm writes the grey page with 8 bits a pixel and a palette.
        run("convert '" + scan + "' -resize 2480x3508! -seed " + std::to_string(i + 1) +
            " -attenuate 0.15 +noise Gaussian -colorspace Gray pgm:- | ppmtobmp -bpp 8 >'" + grey +
            "' 2>/dev/null");
        run("convert '" + grey + "' -threshold 60% -type Bilevel BMP3:'" + bw + "'");
        s.greyPages.push_back(grey);
        s.blackWhitePages.push_back(bw);
    }
    for (const bool blackWhite : {false, true})
        for (const char* extension : {".fpo", ".fpz"}) {
            makeForm(blackWhite ? s.blackWhitePages : s.greyPages,
                     s.form(blackWhite ? "bw" : "grey", extension));
            if (write(theForm) != 0)
                return 1;
        }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int i = 0; i < kPages; ++i)
        theForm.page(i).setImage(nullptr);
    fs::remove_all(s.dir);
    for (const auto& message : boxes.shown())
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
    return 0;
}
