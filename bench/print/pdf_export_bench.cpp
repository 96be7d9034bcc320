// The filled form as PDF: a ten-page form of 8-bit grey A4 scans at 300 dpi
// (2480 x 3508 pixels, ruled boxes, printed lines and scanner grain) with
// 20 fields a page; the scanner grain comes from a fixed seed, so that the
// figures of two runs compare.
//   ExportPdf       writing the PDF of the form (targets: at least as fast
//                   as the peer, the file at most 1.1 x the peer's)
//   PeerImg2pdf     img2pdf of the same ten scans as PNG into one PDF
// Both report the file's size as pdf_MB. The scans are written by
// ImageMagick into a temporary directory first.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "field.h"
#include "fieldsto.h"
#include "formular.h"
#include "image.h"
#include "offscreen_app.h"
#include "pdf_export.h"
#include "peer_command.h"
#include "scripted_messages.h"
#include "work_dir.h"

using namespace zorvan;

namespace {

constexpr int kPages = 10;
constexpr int kFieldsPerPage = 20;

std::string scanPath(int page, const char* extension) {
    return (bench::workDir() / ("page" + std::to_string(page) + extension)).string();
}

// Page `page` as a scanner gives it: a grey BMP with a table of greys, and
// the same pixels as a grey PNG. The first page is drawn; the others are
// it moved by a few pixels, as the next sheets come out of the scanner.
bool makeScan(int page) {
    std::string draw;
    if (page == 0) {
        draw = "convert -seed 1 -size 2480x3508 xc:white -fill none -stroke black -strokewidth 3";
        for (int box = 0; box < kFieldsPerPage; ++box) {
            const int top = 300 + box * 155;
            draw += " -draw \"rectangle 200," + std::to_string(top) + " 2280," +
                    std::to_string(top + 120) + "\"";
        }
        draw += " -stroke none -fill black -pointsize 36";
        for (int line = 0; line < kFieldsPerPage; ++line)
            draw += " -annotate +220+" + std::to_string(340 + line * 155) + " \"Feld " +
                    std::to_string(line + 1) + ": Name, Anschrift, Steuernummer\"";
        draw += " -blur 0x0.8 -attenuate 0.08 +noise Gaussian";
    } else {
        draw = "convert " + scanPath(0, ".bmp") + " -roll +" + std::to_string(page * 3) + "+" +
               std::to_string(page * 5);
    }
    draw += " -colorspace Gray -type Palette -compress none -units PixelsPerInch -density 300"
            " BMP3:" +
            scanPath(page, ".bmp") + " 2>/dev/null";
    const std::string png = "convert " + scanPath(page, ".bmp") + " -type Grayscale -depth 8 " +
                            scanPath(page, ".png") + " 2>/dev/null";
    return std::system(draw.c_str()) == 0 && std::system(png.c_str()) == 0;
}

Image* readScan(const std::string& path) {
    Image* image = Image::processHeader(path.c_str());
    if (image == nullptr)
        return nullptr;
    const int file = ::open(path.c_str(), O_RDONLY);
    SilentProgress meter;
    const int result = image->readImage(file, meter);
    ::close(file);
    if (result != 0) {
        delete image;
        return nullptr;
    }
    return image;
}

// theForm with the ten scans and their fields; false when a scan is missing.
bool makeForm() {
    for (int p = 0; p < kPages; ++p) {
        if (!makeScan(p))
            return false;
        Image* image = readScan(scanPath(p, ".bmp"));
        if (!image)
            return false;
        theForm.page(p).setImage(image);
        theForm.page(p).paper = NamedParameter(Unit::cm, 210, 297, "DINA4");
        for (int f = 0; f < kFieldsPerPage; ++f) {
            Field* field = mkField(textFieldType);
            platform::LogFont font;
            font.lfHeight = -11;
            font.lfWeight = 400;
            font.setFaceName(f % 2 ? "Times New Roman" : "Arial");
            const auto top = static_cast<std::int16_t>(800 + f * 744);
            textFieldBuild(field, {1100, top, 10000, static_cast<std::int16_t>(top + 400)}, font,
                           0);
            const std::string text = "Eingetragen " + std::to_string(f + 1) + " auf Seite " +
                                     std::to_string(p + 1) +
                                     ", Stra\xDF"
                                     "e 12";
            textFieldSetText(asTextField(field), text.c_str());
            putField(theForm.store(p), nullptr, field, 1);
        }
    }
    return true;
}

double megabytes(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<double>(size) / (1024.0 * 1024.0);
}

void ExportPdf(benchmark::State& state) {
    const std::string out = (bench::workDir() / "export.pdf").string();
    for (auto _ : state)
        if (writeFormPdf(out) != 0)
            state.SkipWithError("export failed");
    state.counters["pdf_MB"] = megabytes(out);
}

void PeerImg2pdf(benchmark::State& state) {
    const std::string out = (bench::workDir() / "img2pdf.pdf").string();
    std::string command = "img2pdf";
    for (int p = 0; p < kPages; ++p)
        command += " " + scanPath(p, ".png");
    command += " -o " + out;
    bench::timeCommand(state, command, "img2pdf failed (package img2pdf missing?)");
    state.counters["pdf_MB"] = megabytes(out);
}

} // namespace

BENCHMARK(ExportPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(PeerImg2pdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv) {
    bench::OffscreenApplication app(argc, argv);
    platform::ScriptedMessages boxes;
    fieldInitMem();
    textFieldInitMem();
    benchmark::Initialize(&argc, argv);
    if (!makeForm()) {
        std::fprintf(stderr, "the scans could not be made (ImageMagick missing?)\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int p = 0; p < kPages; ++p)
        resetFieldStore(theForm.store(p));
    return 0;
}
