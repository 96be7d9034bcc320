// Finding the fields of a scanned A4 form at 300 dpi (2480 x 3508 pixels)
// beside reading that page, per kind of file: 0 a 1-bit PNG, 1 an 8-bit
// grey PNG, 2 a JPEG of quality 75. The page is a generated form (turned,
// blurred, noisy and worn, as the detector's tests make them).
//   ReadPage/<kind>      recognising the file, decoding it and turning it
//                        into the page's DIB, as composing a form does;
//   ReadAndAdapt/<kind>  the same and adapting the DIB to the screen at
//                        96 dpi, as showing the page does;
//   DecodeOnly/<kind>    QImageReader's read of the file;
//   Detect/<kind>        the detector on that DIB; its counter
//                        per_read is its time per ReadPage of the same run,
//                        measured beside it. Target: at most 1.5.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImageReader>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "field_detect.h"
#include "image.h"
#include "progress.h"
#include "scanned_form.h"
#include "scripted_messages.h"

using namespace zorvan;

namespace {

constexpr int kPageWidthTwips = 11906, kPageHeightTwips = 16838;
constexpr int kReadsMeasured = 5;
enum Kind { kBilevel, kGrey, kJpeg };

std::filesystem::path workDir() {
    static const std::filesystem::path dir = [] {
        char pattern[] = "/tmp/zvdetectbenchXXXXXX";
        return std::filesystem::path(mkdtemp(pattern));
    }();
    return dir;
}

std::string page(int kind) {
    static std::map<int, std::string> made;
    if (auto found = made.find(kind); found != made.end())
        return found->second;
    formgen::Recipe recipe;
    recipe.seed = 1000;
    recipe.dpi = 300;
    recipe.jpegQuality = 75;
    const formgen::Storage storages[] = {formgen::Storage::bilevelPng, formgen::Storage::greyPng,
                                         formgen::Storage::jpeg};
    recipe.storage = storages[kind];
    const std::string path = (workDir() / ("page" + std::to_string(kind))).string();
    if (!formgen::makeScannedForm(recipe, path).written)
        return made[kind] = "";
    return made[kind] = path;
}

std::unique_ptr<Image> readPage(const std::string& path) {
    SilentProgress meter;
    std::unique_ptr<Image> image(Image::processHeader(path.c_str()));
    const int file = ::open(path.c_str(), O_RDONLY);
    const bool read = image != nullptr && image->readImage(file, meter) == 0;
    ::close(file);
    return read ? std::move(image) : nullptr;
}

void ReadPage(benchmark::State& state) {
    platform::ScriptedMessages boxes;
    const std::string path = page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto image = readPage(path);
        if (image == nullptr) {
            state.SkipWithError("reading failed");
            break;
        }
        benchmark::DoNotOptimize(image.get());
    }
}

void ReadAndAdapt(benchmark::State& state) {
    platform::ScriptedMessages boxes;
    const std::string path = page(static_cast<int>(state.range(0)));
    const Device screen(96, 96);
    for (auto _ : state) {
        SilentProgress meter;
        auto image = readPage(path);
        if (image == nullptr ||
            image->mkMemHdc(screen, kPageWidthTwips, kPageHeightTwips, meter) != 0) {
            state.SkipWithError("reading or adaptation failed");
            break;
        }
        benchmark::DoNotOptimize(image.get());
    }
}

void DecodeOnly(benchmark::State& state) {
    const std::string path = page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QImageReader reader(QString::fromStdString(path));
        const QImage image = reader.read();
        if (image.isNull()) {
            state.SkipWithError("decoding failed");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

void Detect(benchmark::State& state) {
    platform::ScriptedMessages boxes;
    const std::string path = page(static_cast<int>(state.range(0)));
    auto image = readPage(path);
    if (image == nullptr) {
        state.SkipWithError("reading failed");
        return;
    }
    const detect::PagePicture picture{
        {image->dibBytes(), image->dibByteCount()}, kPageWidthTwips, kPageHeightTwips};
    std::size_t fields = 0;
    double detecting = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto found = detect::detectFields(picture, {});
        detecting +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fields = found.fields.size();
        benchmark::DoNotOptimize(found.fields.data());
    }
    // The read of the same page in this run, for the ratio.
    double reading = 0;
    for (int i = 0; i < kReadsMeasured; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(readPage(path).get());
        reading += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perDetect = detecting / static_cast<double>(state.iterations());
    const double perRead = reading / kReadsMeasured;
    state.counters["fields"] = static_cast<double>(fields);
    state.counters["read_ms"] = 1000 * perRead;
    state.counters["per_read"] = perDetect / perRead;
}

} // namespace

BENCHMARK(ReadPage)->DenseRange(kBilevel, kJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndAdapt)->DenseRange(kBilevel, kJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeOnly)->DenseRange(kBilevel, kJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(Detect)->DenseRange(kBilevel, kJpeg)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The page's labels are drawn with Qt's fonts, which need an application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(workDir());
    return 0;
}
