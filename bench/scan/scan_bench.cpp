// Scans of an A4 page at 300 dpi (2480 x 3508 pixels) as page images, per
// kind of file: 0 an 8-bit grey PNG, 1 a JPEG of quality 85, 2 a 1-bit TIFF
// in Group 4, 3 a one-page PDF holding that JPEG. The PNG and the TIFF show a
// page of text, the JPEG a colourful picture.
//   ScanReadAndAdapt/<kind>  recognising the file, decoding it, turning it
//                            into the page's DIB and adapting that to the
//                            screen at 96 dpi (793 x 1122 pixels); target:
//                            at most 1.25 times DecodeOnly, and at least
//                            twice as fast as the peer;
//   DecodeOnly/<kind>        QImageReader's read of the file (Poppler's
//                            rendering of the page at the scan's 300 dpi);
//   PeerConvert/<kind>       convert IN -sample 793x1122 OUT.bmp, for the PDF
//                            pdftoppm -r 96 IN OUT.
// The scans are written by ImageMagick (the PDF by img2pdf) into a temporary
// directory first.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <poppler-qt6.h>
#include <string>
#include <unistd.h>

#include "image.h"
#include "peer_command.h"
#include "scripted_messages.h"
#include "work_dir.h"

using namespace zorvan;

namespace {

constexpr int kPageWidthTwips = 11906, kPageHeightTwips = 16838; // 210 x 297 mm
constexpr int kDestWidth = 793;
constexpr double kScanDpi = 300.0;

enum Kind { kPng, kJpeg, kTiffG4, kPdf };

bool run(const std::string& command) {
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// The scan of `kind`, made once.
std::string scan(int kind) {
    static std::map<int, std::string> made;
    if (auto found = made.find(kind); found != made.end())
        return found->second;
    const std::string dir = bench::workDir().string();
    // A page of text as a form's scan shows it, in grey with smooth edges:
    // a third of a page three times (ImageMagick refuses longer captions).
    std::string text;
    for (int line = 0; line < 20; ++line)
        text += "Zeile " + std::to_string(line + 1) +
                ": Name, Vorname, Strasse, Postleitzahl und Ort, Datum, Unterschrift\\n";
    const std::string page =
        "convert -size 2480x1169 -density 300 -pointsize 10 -gravity northwest -fill gray10 "
        "'caption:" +
        text +
        "' \\( +clone \\) \\( +clone \\) -append -background white -extent 2480x3508 +repage "
        "-units PixelsPerInch -density 300 ";
    const std::string colour = "convert -size 2480x3508 gradient:red-blue -swirl 180 "
                               "-wave 40x300 -units PixelsPerInch -density 300 ";
    std::string path;
    bool done = false;
    switch (kind) {
    case kPng:
        path = dir + "/a4.png";
        done = run(page + "-colorspace Gray -depth 8 -define png:color-type=0 " + path);
        break;
    case kJpeg:
        path = dir + "/a4.jpg";
        done = run(colour + "-quality 85 " + path);
        break;
    case kTiffG4:
        path = dir + "/a4.tif";
        done = run(page + "-threshold 50% -monochrome -compress Group4 " + path);
        break;
    default:
        path = dir + "/a4.pdf";
        done = !scan(kJpeg).empty() && run("img2pdf -o " + path + " " + scan(kJpeg));
    }
    if (!done)
        return {};
    made[kind] = path;
    return path;
}

void ScanReadAndAdapt(benchmark::State& state) {
    platform::ScriptedMessages boxes;
    const std::string path = scan(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("no scan (ImageMagick or img2pdf missing?)");
        return;
    }
    const Device screen(96, 96);
    for (auto _ : state) {
        SilentProgress meter;
        std::unique_ptr<Image> image(Image::processHeader(path.c_str()));
        const int file = ::open(path.c_str(), O_RDONLY);
        const bool read = image != nullptr && image->readImage(file, meter) == 0;
        ::close(file);
        if (!read || image->mkMemHdc(screen, kPageWidthTwips, kPageHeightTwips, meter) != 0 ||
            image->getBitmap()->desc.bmWidth != kDestWidth) {
            state.SkipWithError("read or adaptation failed");
            break;
        }
        benchmark::DoNotOptimize(image.get());
    }
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}

void DecodeOnly(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::string path = scan(kind);
    if (path.empty()) {
        state.SkipWithError("no scan (ImageMagick or img2pdf missing?)");
        return;
    }
    for (auto _ : state) {
        QImage image;
        if (kind == kPdf) {
            // As the reader renders a page that is one scan: with Qt's painter.
            const auto document = Poppler::Document::load(QString::fromStdString(path));
            if (document)
                document->setRenderBackend(Poppler::Document::QPainterBackend);
            const auto page = document ? document->page(0) : nullptr;
            if (page)
                image = page->renderToImage(kScanDpi, kScanDpi);
        } else {
            QImageReader reader(QString::fromStdString(path));
            image = reader.read();
        }
        if (image.isNull()) {
            state.SkipWithError("decoding failed");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

void PeerConvert(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::string in = scan(kind);
    const std::string out = (bench::workDir() / "peer_out").string();
    const std::string command = kind == kPdf
                                    ? "pdftoppm -r 96 " + in + " " + out
                                    : "convert " + in + " -sample 793x1122 " + out + ".bmp";
    if (in.empty()) {
        state.SkipWithError(("failed: " + command).c_str());
        return;
    }
    bench::timeCommand(state, command + " 2>/dev/null", "failed: " + command);
}

} // namespace

BENCHMARK(ScanReadAndAdapt)->DenseRange(kPng, kPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeOnly)->DenseRange(kPng, kPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(PeerConvert)
    ->DenseRange(kPng, kPdf)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
