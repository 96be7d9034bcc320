// Filling many forms at once: a table of 1,000 rows on a two-page A4 form
// with 30 fields a page and no scans, run as `zorvan --pdf` and as
// `zorvan --print --table` run it (the whole way: reading the form and the
// table, checking every value against its field, filling the fields, and
// writing each row's PDF or handing each row's pages to the printing
// service).
//   Pdf/100, Pdf/1000     one PDF a row into a temporary directory
//                         (target: at least 50 rows per second)
//   Print/100, Print/1000 every row's two pages as jobs of a cups-pdf queue
// Each reports rows_per_s, the process's peak memory so far (max_rss_MB,
// getrusage) and what it holds after the run (rss_after_MB): the runs of
// 100 rows come first, so that the figures after 1,000 rows show whether
// memory grows with the rows. The peak includes the table itself, held
// whole while its rows are done (about 8 MB for 1,000 rows of 60 cells).
//
// Setup. The PDF runs need nothing. The print runs need a cups-pdf queue
// and are skipped without one; they take it from ZV_CUPS_QUEUE, which
// tools/cups_print_test.sh sets for a private scheduler with cups-pdf
// queues (package printer-driver-cups-pdf; root):
//   ZV_CUPS_TIMEOUT=900 tools/cups_print_test.sh build/release/bench/batch_bench
// or on the machine's own scheduler with a queue of its own:
//   lpadmin -p zvbench -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd -E
//   ZV_CUPS_QUEUE=zvbench build/release/bench/batch_bench
// The print figure is the rate at which the jobs are handed to the
// scheduler; cups-pdf turns them into files afterwards at its own pace.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "batch_run.h"
#include "field.h"
#include "fieldsto.h"
#include "formular.h"
#include "formular_windows.h"
#include "offscreen_app.h"
#include "progress.h"
#include "scripted_messages.h"
#include "work_dir.h"

using namespace zorvan;

namespace {

constexpr int kPages = 2;
constexpr int kFieldsPerPage = 30;

std::string formPath() {
    return (bench::workDir() / "formular.fpo").string();
}

// The form file: two A4 pages, 30 one-line fields each, Arial and Times.
bool makeForm() {
    fieldInitMem();
    textFieldInitMem();
    theForm.pageCount = Formular::maxPages;
    for (int p = 0; p < Formular::maxPages; ++p)
        theForm.page(p).paper = NamedParameter(Unit::cm, 210, 297, "DINA4");
    for (int p = 0; p < kPages; ++p)
        for (int f = 0; f < kFieldsPerPage; ++f) {
            Field* field = mkField(textFieldType);
            platform::LogFont font;
            font.lfHeight = -10;
            font.lfWeight = 400;
            font.setFaceName(f % 2 ? "Times New Roman" : "Arial");
            const auto top = static_cast<std::int16_t>(800 + f * 500);
            textFieldBuild(field, {1100, top, 10000, static_cast<std::int16_t>(top + 300)}, font,
                           0);
            putField(theForm.store(p), nullptr, field, 1);
        }
    theForm.setFname(formPath());
    SilentProgress quiet;
    const bool written = write(theForm, quiet) == 0;
    theForm.clear();
    return written;
}

// A table of `rows` data sets, semicolons, every field named.
std::string makeTable(int rows) {
    const std::string path =
        (bench::workDir() / ("liste" + std::to_string(rows) + ".csv")).string();
    std::ofstream table(path, std::ios::binary);
    for (int p = 0; p < kPages; ++p)
        for (int f = 0; f < kFieldsPerPage; ++f)
            table << (p || f ? ";" : "") << 'S' << p + 1 << 'F' << f + 1;
    table << "\r\n";
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < kPages * kFieldsPerPage; ++i)
            table << (i ? ";" : "") << "\"M\xC3\xBCller " << r
                  << ", Stra\xC3\x9F"
                     "e "
                  << i << '"';
        table << "\r\n";
    }
    return path;
}

// The memory the process holds now, after the run has let go of the table
// and the allocator has given back what it kept.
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

void runRows(benchmark::State& state, BatchMode mode) {
    const int rows = static_cast<int>(state.range(0));
    BatchOptions options;
    options.mode = mode;
    options.form = formPath();
    options.table = makeTable(rows);
    if (mode == BatchMode::Print) {
        options.printer = qEnvironmentVariable("ZV_CUPS_QUEUE").toStdString();
        if (options.printer.empty()) {
            state.SkipWithError("no cups-pdf queue (ZV_CUPS_QUEUE; see the setup above)");
            return;
        }
    } else {
        options.outDir = (bench::workDir() / ("pdf" + std::to_string(rows))).string();
        std::filesystem::create_directories(options.outDir);
    }
    double seconds = 0;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        const auto start = std::chrono::steady_clock::now();
        const int status = runBatch(options, out, err);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != kExitDone)
            state.SkipWithError(err.str().c_str());
    }
    state.counters["rows_per_s"] = rows / seconds;
    state.counters["max_rss_MB"] = maxRssMegabytes();
    state.counters["rss_after_MB"] = rssMegabytes();
}

void Pdf(benchmark::State& state) {
    runRows(state, BatchMode::Pdf);
}

void Print(benchmark::State& state) {
    runRows(state, BatchMode::Print);
}

} // namespace

BENCHMARK(Pdf)->Arg(100)->Arg(1000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(Print)->Arg(100)->Arg(1000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    bench::OffscreenApplication app(argc, argv);
    platform::ScriptedMessages boxes;
    // Arguments meant for a test program (the CUPS script passes a filter)
    // are left alone.
    benchmark::Initialize(&argc, argv);
    if (!makeForm()) {
        std::fprintf(stderr, "the form could not be written\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
