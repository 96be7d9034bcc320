// Writing and reading back a ten-page portable form whose pages carry 8-bit
// A4 scans at 300 dpi (2480 x 3508 pixels, about 87 MB in all), beside plain
// copies of the same file: `cp` followed by `sync`, and `cat FILE >
// /dev/null`. The files lie in $ZV_BENCH_DIR, else the working directory, so
// that they are on a real disk rather than in memory.
//
// Opening the form is judged in one run against its parts: the whole read
// (BM_ReadForm) at most twice its records (BM_ReadRecords) and the
// adaptation of its ten pages (BM_AdaptPages) together, and the way from the
// command line to the first painted page (BM_OpenToFirstPaint/scans) at
// most 1.5 times the same way for the form without images
// (BM_OpenToFirstPaint/empty) plus the whole read.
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
#include <unistd.h>

#include "bytes_le.h"
#include "fieldsto.h"
#include "formular.h"
#include "formular_windows.h"
#include "formwin.h"
#include "image.h"
#include "image_memory.h"
#include "imageview.h"
#include "meter.h"
#include "offscreen_app.h"
#include "progress.h"
#include "rawfile.h"
#include "scripted_messages.h"
#include "work_dir.h"

using namespace zorvan;

namespace {

constexpr int kWidth = 2480;
constexpr int kHeight = 3508;

struct Setting {
    std::filesystem::path dir;
    std::string form;
    std::string emptyForm; // the same ten pages without images
    std::int64_t size = 0;
    std::int64_t recordsAt = 0;
    QWidget* pageArea = nullptr;
};

Setting& setting() {
    static Setting s;
    return s;
}

// An 8-bit grey scan: paper white with dark lines and some noise.
std::unique_ptr<Image> scan(int seed) {
    const int stride = dibStride(kWidth, 8);
    const std::uint32_t size = 40 + 4 * 256 + static_cast<std::uint32_t>(stride) * kHeight;
    ImageBlock dib = newImageBlock(size);
    BitmapInfoHeader h;
    h.biSize = 40;
    h.biWidth = kWidth;
    h.biHeight = kHeight;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biXPelsPerMeter = h.biYPelsPerMeter = 11811; // 300 dpi
    h.store(dib.get());
    for (int i = 0; i < 256; ++i) {
        std::uint8_t* e = dib.get() + 40 + 4 * i;
        e[0] = e[1] = e[2] = static_cast<std::uint8_t>(i);
        e[3] = 0;
    }
    std::uint8_t* rows = dib.get() + 40 + 4 * 256;
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(seed);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < stride; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const bool ink = (y % 120) < 3 || (x % 400) < 2;
            rows[static_cast<std::size_t>(y) * stride + x] =
                static_cast<std::uint8_t>(ink ? 20 + (noise & 15) : 240 + (noise & 15));
        }
    auto image = std::make_unique<Image>();
    image->setDib(std::move(dib), size);
    return image;
}

void makeForm() {
    Setting& s = setting();
    for (int i = 0; i < Formular::maxPages; ++i) {
        Page& page = theForm.page(i);
        page.paper = NamedParameter(Unit::cm, 210, 297);
        page.setImage(scan(i).release());
        page.setImageName("scan.bmp");
    }
    theForm.pageCount = Formular::maxPages;
    theForm.setFname(s.form);
}

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0)
        std::abort();
}

void BM_WriteForm(benchmark::State& state) {
    makeForm();
    for (auto _ : state)
        if (write(theForm) != 0)
            state.SkipWithError("write failed");
    state.SetBytesProcessed(state.iterations() * setting().size);
}

void BM_CopyAndSync(benchmark::State& state) {
    Setting& s = setting();
    const std::string copy = (s.dir / "copy.fpo").string();
    for (auto _ : state)
        run("cp -f '" + s.form + "' '" + copy + "' && sync");
    state.SetBytesProcessed(state.iterations() * s.size);
    std::filesystem::remove(copy);
}

void BM_ReadForm(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        theForm.setFname(s.form);
        if (read(theForm, s.pageArea) != 0 || !theForm.page(9)())
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * s.size);
}

// The records alone: what Formular::read does behind the text part, without
// the adaptation.
void BM_ReadRecords(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        const int file = ::open(s.form.c_str(), O_RDONLY);
        Meter meter("Bitmap wird gelesen", 1);
        std::int64_t bytes = 0;
        seekTo(file, s.recordsAt);
        for (int i = 0; i < Formular::maxPages; ++i) {
            Image image;
            if (image.readDib(file, meter) != 0)
                state.SkipWithError("record failed");
            bytes += image.dibByteCount();
        }
        ::close(file);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * (s.size - s.recordsAt));
}

void BM_Cat(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state)
        run("cat '" + s.form + "' > /dev/null");
    state.SetBytesProcessed(state.iterations() * s.size);
}

// The ten pages' adaptation to the screen alone, as the image bench's
// Adapt measures one page.
void BM_AdaptPages(benchmark::State& state) {
    static const std::vector<std::unique_ptr<Image>> scans = [] {
        std::vector<std::unique_ptr<Image>> made;
        for (int i = 0; i < Formular::maxPages; ++i)
            made.push_back(scan(i));
        return made;
    }();
    SilentProgress meter;
    const Device screen = screenDevice(*setting().pageArea);
    const int wd = static_cast<int>(11906 / 1440.0 * screen.logPixelsX());
    const int hd = static_cast<int>(16838 / 1440.0 * screen.logPixelsY());
    for (auto _ : state) {
        for (const auto& image : scans) {
            const std::uint8_t* dib = image->dibBytes();
            std::vector<std::uint8_t> adapted(dib, dib + 40 + 4 * 256);
            storeLe32(adapted.data() + 4, static_cast<std::uint32_t>(wd));
            storeLe32(adapted.data() + 8, static_cast<std::uint32_t>(hd));
            ImageBlock bits;
            if (adaptBits(dib, adapted.data(), bits, meter) != 0)
                state.SkipWithError("adaptation failed");
            benchmark::DoNotOptimize(bits.get());
        }
    }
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

// From the command line to the first painted page: the main window is made
// with the form's name as its argument (it reads the form while it is made),
// shown, and events are handled until the page area's first paint is over.
// Each opening starts, as a new program does, with no page images held and
// their memory given back to the system, so that the read takes new pages.
void BM_OpenToFirstPaint(benchmark::State& state, const std::string* form) {
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < Formular::maxPages; ++i)
            theForm.page(i).setImage(nullptr);
        ::malloc_trim(0);
        releaseKeptImageMemory();
        state.ResumeTiming();
        auto window =
            std::make_unique<FormWindow>(std::vector<std::string>{*form}, "/opt/zorvan/zorvan");
        if (theForm.getName() != *form)
            state.SkipWithError("the form was not read");
        FirstPaint painted(window->pageArea());
        window->show();
        while (!painted.seen)
            QCoreApplication::processEvents();
        // The paint event has now been handled: the page is on the screen.
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// A meter step that changes nothing on screen.
void BM_IdleMeterStep(benchmark::State& state) {
    Meter meter("idle", 0);
    meter.step(); // 100 % from the first step of an open phase
    for (auto _ : state)
        benchmark::DoNotOptimize(meter.step());
}

} // namespace

BENCHMARK(BM_WriteForm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CopyAndSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReadForm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AdaptPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_OpenToFirstPaint, empty, &setting().emptyForm)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_OpenToFirstPaint, scans, &setting().form)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_Cat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_IdleMeterStep);

int main(int argc, char** argv) {
    bench::OffscreenApplication app(argc, argv);
    platform::ScriptedMessages boxes;
    fieldInitMem();
    textFieldInitMem();
    QWidget pageArea;
    Setting& s = setting();
    s.pageArea = &pageArea;
    // On the disk the program runs on, not in a memory file system.
    s.dir = bench::workDir(".");
    s.form = (s.dir / "scans.fpo").string();
    // Behind a text part of ten page headers and no fields.
    s.recordsAt = 164 + 10 * static_cast<std::int64_t>(std::string("scan.bmp 210 297 cm 1\n"
                                                                   "Fields 0\n")
                                                           .size());

    // The main window's settings: its own Windows directory with a measures
    // file, so that opening a form asks nothing.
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

    // The files every benchmark works on, whichever of them run.
    s.emptyForm = (s.dir / "empty.fpo").string();
    for (int i = 0; i < Formular::maxPages; ++i)
        theForm.page(i).paper = NamedParameter(Unit::cm, 210, 297);
    theForm.pageCount = Formular::maxPages;
    theForm.setFname(s.emptyForm);
    if (write(theForm) != 0)
        return 1;
    makeForm();
    if (write(theForm) != 0)
        return 1;
    s.size = static_cast<std::int64_t>(std::filesystem::file_size(s.form));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int i = 0; i < Formular::maxPages; ++i)
        theForm.page(i).setImage(nullptr);
    for (const auto& message : boxes.shown())
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
    return 0;
}
