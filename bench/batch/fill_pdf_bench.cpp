// Filling a PDF form in bulk: a table of rows into a one-page A4 AcroForm of
// 30 text fields (tests/data/pdfforms/thirty_fields.pdf, made by ReportLab),
// one filled PDF a row, beside the tools people use for it today, in the
// same run:
//   Zorvan/100, Zorvan/1000  `zorvan --fill-pdf OUTDIR FORM.pdf --table T.csv`
//                            the whole way: the form read once, the table
//                            read and matched by the fields' names, each
//                            row's values set, appearances drawn, written;
//                            afterwards (not timed) every output read back
//                            with Poppler for its values
//   Pypdf/1000               one python3 process with pypdf (Debian
//                            python3-pypdf): per row open the form, set the
//                            values, write
//   Pdftk/30                 `pdftk FORM.pdf fill_form ROW.fdf output ROW.pdf`
//                            run per row (a Java start each; 30 rows, as
//                            1,000 would take a quarter of an hour)
// Each reports rows_per_s. Zorvan's runs also report the process's peak
// memory (max_rss_MB) and what it holds after the run (rss_after_MB): the
// run of 100 rows comes first, so that the figures after 1,000 show whether
// memory grows with the rows. The peers are skipped when they are missing.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "pdf_fill_run.h"
#include "pdf_form.h"

using namespace zorvan;

namespace {

constexpr int kFields = 30;
const std::string kForm = ZV_SOURCE_DIR "/tests/data/pdfforms/thirty_fields.pdf";

std::filesystem::path workDir() {
    static const std::filesystem::path dir = [] {
        const char* base = std::getenv("ZV_BENCH_DIR");
        std::string pattern =
            (std::filesystem::path(base ? base : "/tmp") / "zvfillbenchXXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    return dir;
}

std::string value(int row, int field) {
    return "M\xC3\xBCller " + std::to_string(row) +
           ", Stra\xC3\x9F"
           "e " +
           std::to_string(field);
}

// A table of `rows` rows, semicolons, the fields by their names F1 to F30.
std::string makeTable(int rows) {
    const std::string path = (workDir() / ("liste" + std::to_string(rows) + ".csv")).string();
    std::ofstream table(path, std::ios::binary);
    for (int f = 1; f <= kFields; ++f)
        table << (f > 1 ? ";" : "") << 'F' << f;
    table << "\r\n";
    for (int r = 0; r < rows; ++r) {
        for (int f = 1; f <= kFields; ++f)
            table << (f > 1 ? ";" : "") << '"' << value(r, f) << '"';
        table << "\r\n";
    }
    return path;
}

double rssMegabytes() {
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

double maxRssMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string freshDir(const std::string& name) {
    const std::filesystem::path dir = workDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

template <class Work> void timed(benchmark::State& state, int rows, Work work) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!work())
            state.SkipWithError("the run failed");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["rows_per_s"] = rows / seconds;
}

void Zorvan(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    BatchOptions options;
    options.mode = BatchMode::FillPdf;
    options.form = kForm;
    options.table = makeTable(rows);
    options.outDir = freshDir("zorvan" + std::to_string(rows));
    timed(state, rows, [&] {
        std::ostringstream out, err;
        return runFillPdf(options, out, err) == kExitDone;
    });
    // Every output opens in Poppler with the row's values in place.
    for (int r = 0; r < rows; ++r) {
        const std::string pdf =
            options.outDir + "/liste" + std::to_string(rows) + "-" + std::to_string(r + 2) + ".pdf";
        std::ifstream file(pdf, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        const pdfform::Fields fields = pdfform::readFields(bytes);
        if (fields.widgets.size() != kFields || fields.widgets.front().value != value(r, 1) ||
            fields.widgets.back().value != value(r, kFields)) {
            state.SkipWithError(("wrong values in " + pdf).c_str());
            break;
        }
    }
    state.counters["max_rss_MB"] = maxRssMegabytes();
    state.counters["rss_after_MB"] = rssMegabytes();
}

void Pypdf(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    if (!have("/usr/bin/python3") ||
        std::system("/usr/bin/python3 -c 'import pypdf' >/dev/null 2>&1") != 0) {
        state.SkipWithError("no python3-pypdf");
        return;
    }
    const std::string out = freshDir("pypdf");
    const std::string script = (workDir() / "fill.py").string();
    std::ofstream(script) << "import sys\n"
                             "from pypdf import PdfReader, PdfWriter\n"
                             "form, out, rows = sys.argv[1], sys.argv[2], int(sys.argv[3])\n"
                             "for r in range(rows):\n"
                             "    writer = PdfWriter()\n"
                             "    writer.append(PdfReader(form))\n"
                             "    values = {f'F{f}': f'M\\u00fcller {r}, Stra\\u00dfe {f}'\n"
                             "              for f in range(1, 31)}\n"
                             "    writer.update_page_form_field_values(writer.pages[0], values)\n"
                             "    with open(f'{out}/liste-{r + 2}.pdf', 'wb') as f:\n"
                             "        writer.write(f)\n";
    const std::string command =
        "/usr/bin/python3 " + script + " '" + kForm + "' '" + out + "' " + std::to_string(rows);
    timed(state, rows, [&] { return std::system(command.c_str()) == 0; });
}

void Pdftk(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    if (!have("pdftk")) {
        state.SkipWithError("no pdftk (pdftk-java)");
        return;
    }
    const std::string out = freshDir("pdftk");
    // The FDF of each row, written before the clock starts.
    for (int r = 0; r < rows; ++r) {
        std::ofstream fdf(out + "/row" + std::to_string(r) + ".fdf", std::ios::binary);
        fdf << "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [";
        for (int f = 1; f <= kFields; ++f) {
            // UTF-16BE strings with their byte order mark, as pdftk reads them.
            const QString text = QString::fromStdString(value(r, f));
            fdf << "<< /T (F" << f << ") /V <FEFF";
            for (const QChar c : text) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "%04X", c.unicode());
                fdf << hex;
            }
            fdf << "> >> ";
        }
        fdf << "] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
    }
    timed(state, rows, [&] {
        for (int r = 0; r < rows; ++r) {
            const std::string row = out + "/row" + std::to_string(r);
            const std::string command = "pdftk '" + kForm + "' fill_form '" + row +
                                        ".fdf' output '" + row + ".pdf' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0)
                return false;
        }
        return true;
    });
}

} // namespace

BENCHMARK(Zorvan)->Arg(100)->Arg(1000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(Pypdf)->Arg(1000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(Pdftk)->Arg(30)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(workDir());
    return 0;
}
