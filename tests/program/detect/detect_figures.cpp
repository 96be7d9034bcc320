// The detector's figures on generated pages apart from those of the tests
// (seeds from 1000 on): recall, precision and the 95th percentile of the
// edge distances, per kind of field and per resolution and storage.
//   detect_figures [first-seed [pages-per-kind [overlay-directory [all]]]]
// With an overlay directory, each page with a field missed or made up is
// also written there as a PNG with the true fields in green and the found
// ones in red; with "all" every page. ZV_FIGURES_SERIF set: the pages' print
// in a serif face.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "form_score.h"
#include "scanned_form.h"

namespace {

using namespace formgen;

// Generates form pages, runs the detector on them and prints how well the found fields match the
// true ones. For each resolution and storage kind main() makes one page per seed, scores it by
// itself, adds it to the row's score and then the row to the total. The page's own score decides
// whether overlay() draws it. The same seeds serve every row, so rows differ by resolution and
// storage and not by the choice of pages. A page's file is removed once it is scored, so the
// temporary directory holds one at a time.
void overlay(const std::string& scan, const MadeForm& made, const detect::Detection& found,
             const std::string& out) {
    QImage image(QString::fromStdString(scan));
    // Bilevel and grey scans have no green or red to draw with, so the picture is converted before
    // the painter opens it.
    image = image.convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    // Pixels per twip, taken from the picture's width, which must span the full width of the
    // paper; at 300 dpi it is about 300 / 1440 = 0.21.
    const double k = image.width() / double(kA4WidthTwips);
    auto rect = [k](const detect::TwipsRect& r) {
        return QRectF(r.left * k, r.top * k, r.width() * k, r.height() * k);
    };
    p.setPen(QPen(Qt::green, 3));
    for (const auto& t : made.truth)
        p.drawRect(rect(t.rect));
    // Drawn second and with a thinner pen, so green still shows along the red where both
    // rectangles coincide.
    p.setPen(QPen(Qt::red, 2));
    for (const auto& f : found.fields)
        p.drawRect(rect(f.rect));
    p.end();
    image.save(QString::fromStdString(out));
}

// Prints two lines for a score. A recall/precision pair takes 12 characters with its blank, as do
// the %11.2f below and the %11s of the heading in main(), which keeps the columns aligned.
void print(const char* title, const Score& s) {
    std::printf("%-22s", title);
    for (int k = 0; k < detect::kFieldKinds; ++k) {
        const auto& c = s.kinds[static_cast<std::size_t>(k)];
        std::printf(" %5.1f/%5.1f", 100 * recall(c), 100 * precision(c));
    }
    const auto all = s.all();
    std::printf(" | %5.1f/%5.1f  %4.2f mm  (%d fields)\n", 100 * recall(all), 100 * precision(all),
                s.edge95Mm(), all.truth);
    std::printf("%-22s", "  edge95 mm");
    for (int k = 0; k < detect::kFieldKinds; ++k)
        std::printf(" %11.2f", s.edge95Mm(static_cast<detect::FieldKind>(k)));
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads this when the application object is built, so it has to come first; the program
    // then runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const unsigned first = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 1000;
    const int pages = argc > 2 ? std::atoi(argv[2]) : 10;
    // The directory must exist already, as nothing here creates it.
    const std::string overlays = argc > 3 ? argv[3] : "";
    const bool everyPage = argc > 4 && std::string(argv[4]) == "all";
    const bool serif = std::getenv("ZV_FIGURES_SERIF") != nullptr;
    // mkdtemp writes the final name into this array, so it cannot be a string constant.
    char pattern[] = "/tmp/zvfiguresXXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    std::printf("%-22s", "recall/precision %");
    for (int k = 0; k < detect::kFieldKinds; ++k)
        std::printf(" %11s", kindName(static_cast<detect::FieldKind>(k)));
    std::printf(" | %11s  edge95\n", "all");
    Score total;
    for (const int dpi : {300, 200})
        for (const Storage storage :
             {Storage::bilevelPng, Storage::greyPng, Storage::jpeg, Storage::g4Tiff}) {
            Score score;
            for (int i = 0; i < pages; ++i) {
                Recipe r;
                r.seed = first + static_cast<unsigned>(i);
                r.dpi = dpi;
                r.storage = storage;
                // Spreads the quality over 60 to 90 by seed: 1000 % 31 is 8, which gives 68.
                r.jpegQuality = 60 + static_cast<int>(r.seed % 31);
                r.serif = serif;
                const std::string path = dir + "/page" + std::to_string(r.seed) +
                                         (storage == Storage::g4Tiff ? ".tif"
                                          : storage == Storage::jpeg ? ".jpg"
                                                                     : ".png");
                const MadeForm made = makeScannedForm(r, path);
                const auto found = detectInFile(path);
                Score page;
                page.add(made.truth, found.fields);
                score.add(page);
                const auto all = page.all();
                if (!overlays.empty() &&
                    (everyPage || all.truthFound < all.truth || all.foundTrue < all.found)) {
                    const std::string name = overlays + "/" + std::to_string(dpi) + "_" +
                                             std::to_string(static_cast<int>(storage)) + "_" +
                                             std::to_string(r.seed);
                    overlay(path, made, found, name + ".png");
                    // The three endings chosen above are four characters long with their dot, so
                    // the last four give the copy the scan's ending.
                    std::filesystem::copy_file(path, name + "-scan" + path.substr(path.size() - 4));
                }
                std::filesystem::remove(path);
            }
            const std::string title = std::to_string(dpi) + " dpi " + storageName(storage);
            print(title.c_str(), score);
            total.add(score);
        }
    print("all", total);
    std::filesystem::remove_all(dir);
    return 0;
}
