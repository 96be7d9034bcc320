// Changing the zoom on a ten-page form of A4 scans at 300 dpi (2480 x 3508
// pixels, 8-bit grey and 1-bit), in the main window: from true size to the
// level (or the whole page) until the current page is painted again, its
// picture adapted anew for the device pixels. Run once as it is and once
// with QT_SCALE_FACTOR=2 (a 192-dpi screen); the changes must stay below
// 100 ms. Beside them the peer of the same work: ImageMagick's `-sample` of
// the same scan to the same size (a process of its own, reading and writing
// its files), and Qt's own scaling of the scan (QImage::scaled, unfiltered).
//
// Turning the page at 200 % is measured with the neighbour's picture made
// ahead and without.
//
// Counters: `held_MB`, the memory the high-resolution pictures take after
// every page was shown at that zoom (only the shown page and its neighbours
// keep theirs), and `all_pages_MB`, what all ten would take.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "fieldsto.h"
#include "formular.h"
#include "formwin.h"
#include "image.h"
#include "image_memory.h"
#include "imageview.h"
#include "menu_commands.h"
#include "page_picture.h"
#include "progress.h"
#include "scripted_messages.h"

using namespace zorvan;

namespace {

constexpr int kWidth = 2480;
constexpr int kHeight = 3508;
constexpr int kA4Width = 11906;
constexpr int kA4Height = 16838;

std::filesystem::path workDir() {
    static const std::filesystem::path dir = [] {
        char pattern[] = "/tmp/zv_zoom_bench.XXXXXX";
        return std::filesystem::path(::mkdtemp(pattern));
    }();
    return dir;
}

// A grey (8 bits) or black-and-white (1 bit) scan: paper with dark lines and
// some noise.
std::unique_ptr<Image> scan(int bits, int seed) {
    const int colours = bits == 1 ? 2 : 256;
    const int stride = dibStride(kWidth, bits);
    const std::uint32_t size = 40 + 4 * colours + static_cast<std::uint32_t>(stride) * kHeight;
    ImageBlock dib = newImageBlock(size);
    BitmapInfoHeader h;
    h.biSize = 40;
    h.biWidth = kWidth;
    h.biHeight = kHeight;
    h.biPlanes = 1;
    h.biBitCount = static_cast<std::uint16_t>(bits);
    h.biXPelsPerMeter = h.biYPelsPerMeter = 11811; // 300 dpi
    h.store(dib.get());
    for (int i = 0; i < colours; ++i) {
        std::uint8_t* e = dib.get() + 40 + 4 * i;
        e[0] = e[1] = e[2] = static_cast<std::uint8_t>(bits == 1 ? i * 255 : i);
        e[3] = 0;
    }
    std::uint8_t* rows = dib.get() + 40 + 4 * colours;
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(seed);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < stride; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const bool ink = (y % 120) < 3 || (x % 50) == 0;
            std::uint8_t value = 0;
            if (bits == 1)
                value = ink ? 0x00 : static_cast<std::uint8_t>(0xFF & ~(noise & noise >> 8 & 0x11));
            else
                value = static_cast<std::uint8_t>(ink ? 20 + (noise & 15) : 240 + (noise & 15));
            rows[static_cast<std::size_t>(y) * stride + x] = value;
        }
    auto image = std::make_unique<Image>();
    image->setDib(std::move(dib), size);
    return image;
}

struct Setting {
    std::unique_ptr<FormWindow> window;
    int bits = 0;
};

Setting& setting() {
    static Setting s;
    return s;
}

// The main window with ten pages of scans of `bits`, each adapted for the
// screen as the form's read does.
FormWindow& windowWith(int bits) {
    Setting& s = setting();
    if (s.window && s.bits == bits)
        return *s.window;
    s.window.reset();
    s.window = std::make_unique<FormWindow>(std::vector<std::string>{}, "/opt/zorvan/zorvan");
    s.bits = bits;
    const Device screen = screenDevice(*s.window->pageArea());
    SilentProgress quiet;
    for (int i = 0; i < Formular::maxPages; ++i) {
        Page& page = theForm.page(i);
        page.paper = NamedParameter(Unit::cm, 210, 297);
        Image* image = scan(bits, i).release();
        page.setImage(image);
        if (image->mkMemHdc(screen, kA4Width, kA4Height, quiet) != 0)
            std::abort();
    }
    theForm.curPage = 4; // a page with neighbours on both sides
    s.window->resize(900, 800);
    s.window->show();
    QApplication::processEvents();
    return *s.window;
}

// From true size to the zoom of `command`, until the page is painted.
void ZoomChange(benchmark::State& state) {
    const int command = static_cast<int>(state.range(0));
    FormWindow& window = windowWith(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        window.command(kCmdZoom100);
        window.pageArea()->repaint();
        state.ResumeTiming();
        window.command(command);
        window.pageArea()->repaint();
    }
    // Every page shown at this zoom: the memory that stays.
    for (int i = 0; i < Formular::maxPages; ++i) {
        window.command(i < 5 ? kCmdPreviousPage : kCmdNextPage);
        window.pageArea()->repaint();
    }
    const double perPicture =
        viewPictures().count() ? double(viewPictures().bytesHeld()) / viewPictures().count() : 0;
    state.counters["held_MB"] = double(viewPictures().bytesHeld()) / (1024.0 * 1024.0);
    state.counters["all_pages_MB"] = perPicture * Formular::maxPages / (1024.0 * 1024.0);
    state.counters["ratio"] = window.pageArea()->devicePixelRatioF();
    state.counters["dpi"] = window.viewMapping().logPixelsX;
    window.command(kCmdZoom100);
    window.pageArea()->repaint();
}

// Turning the page at a zoom, to the painted page: with the events of the
// last paint handled (`prepared` 1), the neighbour's picture was made while
// the user looked; without (0), it is made when the page is shown.
void PageTurn(benchmark::State& state) {
    const int command = static_cast<int>(state.range(0));
    const bool prepared = state.range(1) != 0;
    FormWindow& window = windowWith(8);
    window.command(command);
    window.pageArea()->repaint();
    bool back = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (prepared) {
            QApplication::processEvents();
        } else {
            viewPictures().clear();
            window.pageArea()->repaint(); // the shown page only
        }
        state.ResumeTiming();
        window.command(back ? kCmdPreviousPage : kCmdNextPage);
        window.pageArea()->repaint();
        back = !back;
    }
    window.command(kCmdZoom100);
    window.pageArea()->repaint();
    QApplication::processEvents();
}

// The picture alone: the scan adapted to the device pixels of 200 % at the
// screen's ratio, as a picture the view draws.
void AdaptPicture(benchmark::State& state) {
    FormWindow& window = windowWith(static_cast<int>(state.range(0)));
    const double ratio = window.pageArea()->devicePixelRatioF();
    const int dpi = static_cast<int>(192 * ratio);
    const platform::DevicePoint size{static_cast<int>(kA4Width / 1440.0 * dpi),
                                     static_cast<int>(kA4Height / 1440.0 * dpi)};
    for (auto _ : state)
        benchmark::DoNotOptimize(adaptedPicture(*theForm.page(4)(), size));
}

// Qt scaling the scan to the same size, without filtering.
void PeerQtScaled(benchmark::State& state) {
    FormWindow& window = windowWith(static_cast<int>(state.range(0)));
    const double ratio = window.pageArea()->devicePixelRatioF();
    const int dpi = static_cast<int>(192 * ratio);
    const QImage source = adaptedPicture(*theForm.page(4)(), {kWidth, kHeight});
    for (auto _ : state)
        benchmark::DoNotOptimize(source.scaled(static_cast<int>(kA4Width / 1440.0 * dpi),
                                               static_cast<int>(kA4Height / 1440.0 * dpi)));
}

// ImageMagick sampling the scan (a PGM file) to the same size.
void PeerConvertSample(benchmark::State& state) {
    FormWindow& window = windowWith(8);
    const double ratio = window.pageArea()->devicePixelRatioF();
    const int dpi = static_cast<int>(192 * ratio);
    const std::string in = (workDir() / "scan.pgm").string();
    const std::string out = (workDir() / "out.pgm").string();
    if (!std::filesystem::exists(in))
        adaptedPicture(*theForm.page(4)(), {kWidth, kHeight})
            .convertToFormat(QImage::Format_Grayscale8)
            .save(QString::fromStdString(in), "PGM");
    const std::string command = "convert " + in + " -sample " +
                                std::to_string(int(kA4Width / 1440.0 * dpi)) + "x" +
                                std::to_string(int(kA4Height / 1440.0 * dpi)) + "! " + out;
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("convert failed");
            break;
        }
}

} // namespace

BENCHMARK(ZoomChange)
    ->ArgNames({"command", "bits"})
    ->ArgsProduct({{kCmdZoom50, kCmdZoom150, kCmdZoom200, kCmdZoomWholePage}, {8, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK(PageTurn)
    ->ArgNames({"command", "prepared"})
    ->ArgsProduct({{kCmdZoom200}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK(AdaptPicture)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PeerQtScaled)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PeerConvertSample)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The zoom is written to the settings file: one of the run's own.
    ::setenv("XDG_CONFIG_HOME", workDir().c_str(), 1);
    QApplication app(argc, argv);
    platform::ScriptedMessages boxes;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setting().window.reset();
    std::filesystem::remove_all(workDir());
    return 0;
}
