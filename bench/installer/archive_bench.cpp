// Decoding throughput of the installer's archive code against three
// independent extractors, in one run, on one archive of about 30 MB of mixed
// files (text, binaries, incompressible bytes) made by Debian's jlha-utils
// ("lha a1o5"). Every extractor writes into a fresh directory on tmpfs and
// must produce the same bytes; the figure is uncompressed MB (10^6 bytes)
// per second of wall time, a process start included for the peers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ar.h"
#include "work_dir.h"

namespace fs = std::filesystem;

// Declared in ar.h and defined by this program. The empty body keeps the calls from adding any
// work to the extraction being timed.
void archive::theStepFunction(std::uint32_t) {}

namespace {

// What all extractors share. A non-empty `problem` means that the preparation stopped early and
// the other members may be unset, so it has to be looked at first; `bytes` is the uncompressed
// total from which the rates are computed.
struct Fixture {
    fs::path root;
    fs::path archive;
    std::vector<fs::path> inputs;
    std::uint64_t bytes = 0;
    std::string problem;
};

int shell(const std::string& command) {
    int status = std::system(command.c_str());
    // The exit code of a command that ended normally, else -1, as when it was killed by a signal.
    // Callers can therefore treat anything but 0 as failure.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes a path one word for the shell even with spaces in it. The path itself must not contain a
// single quote.
std::string inQuotes(const fs::path& p) {
    return "'" + p.string() + "'";
}

const Fixture& fixture() {
    // Built on the first call and kept for the whole process. A failure is kept too, so every
    // later benchmark reports the same problem instead of running the script again.
    static Fixture f = [] {
        Fixture f;
        // In memory, so that the disk does not time the extractors.
        f.root = bench::workDir(fs::exists("/dev/shm") ? fs::path("/dev/shm")
                                                       : fs::temp_directory_path());
        if (shell("command -v lha >/dev/null") != 0) {
            f.problem = "jlha-utils (lha) is not installed";
            return f;
        }
        const std::string script =
            std::string(ZV_SOURCE_DIR) + "/tests/installer/make_lha_fixtures.sh";
        if (shell(inQuotes(script) + " " + inQuotes(f.root / "fixture") + " 12") != 0) {
            f.problem = "fixture script failed";
            return f;
        }
        f.archive = f.root / "fixture" / "jlha.ar";
        // The directory is listed in no particular order, which does no harm because outputs are
        // looked up by file name.
        for (const auto& entry : fs::directory_iterator(f.root / "fixture" / "files")) {
            f.inputs.push_back(entry.path());
            f.bytes += fs::file_size(entry.path());
        }
        return f;
    }();
    return f;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whether `dir` holds exactly the fixture's files with the same bytes.
bool sameBytes(const Fixture& f, const fs::path& dir) {
    for (const auto& input : f.inputs) {
        const fs::path out = dir / input.filename();
        // The existence test comes first because a missing file would read as an empty string and
        // pass for an empty input.
        if (!fs::exists(out) || contents(out) != contents(input))
            return false;
    }
    return true;
}

// Runs `extract(dir)` into a fresh directory per iteration.
template <typename Extract> void measure(benchmark::State& state, Extract extract) {
    // The first call may build the archive, which therefore has to happen before the timed loop.
    const Fixture& f = fixture();
    if (!f.problem.empty()) {
        state.SkipWithError(f.problem.c_str());
        return;
    }
    const fs::path dir = f.root / "out";
    bool checked = false;
    for (auto _ : state) {
        // Clearing the directory is not timed, and each extraction creates its files anew instead
        // of overwriting old ones.
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directory(dir);
        state.ResumeTiming();
        if (!extract(dir)) {
            state.SkipWithError("extraction failed");
            break;
        }
        // Comparing reads every file twice over, so it is done after the first extraction only,
        // with the clock stopped.
        if (!checked) {
            state.PauseTiming();
            checked = true;
            if (!sameBytes(f, dir)) {
                state.SkipWithError("different bytes out");
                break;
            }
            state.ResumeTiming();
        }
    }
    fs::remove_all(dir);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
    // kIsRate divides by the elapsed time, which is wall time through UseRealTime: 20 iterations
    // of 30 MB in 2 s give 300. RatioReporter finds the separate runs by this counter's exact
    // name.
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * f.bytes) / 1e6, benchmark::Counter::kIsRate);
}

bool extractOurs(const fs::path& dir) {
    const fs::path back = fs::current_path();
    // arExtract is given no target directory, so the process moves into `dir` for the call. The
    // former directory is restored below also after an ArchiveError, since that is caught before.
    fs::current_path(dir);
    int members = 0;
    try {
        members = archive::arExtract(fixture().archive.c_str(), nullptr, 0);
    } catch (const archive::ArchiveError&) {
        // Can never equal the number of inputs, so an exception counts as a failed extraction, as
        // does a wrong number of members.
        members = -1;
    }
    fs::current_path(back);
    return members == static_cast<int>(fixture().inputs.size());
}

bool extractLhasa(const fs::path& dir) {
    // The cd affects only the child shell; this process stays where it is.
    return shell("cd " + inQuotes(dir) + " && lhasa xqf " + inQuotes(fixture().archive)) == 0;
}

bool extract7z(const fs::path& dir) {
    return shell("7z x -y -bd -o" + inQuotes(dir) + " " + inQuotes(fixture().archive) +
                 " >/dev/null") == 0;
}

bool extractBsdtar(const fs::path& dir) {
    return shell("bsdtar -xf " + inQuotes(fixture().archive) + " -C " + inQuotes(dir)) == 0;
}

// The name is also the stem of the counter through which RoundRobin passes a rate to
// RatioReporter, as in "lhasa_MB/s".
struct Extractor {
    const char* name;
    bool (*extract)(const fs::path& dir);
};
// Ours must stay first: RoundRobin takes entry 0 as ours and all others as peers.
const Extractor kExtractors[] = {
    {"ours", extractOurs}, {"lhasa", extractLhasa}, {"7z", extract7z}, {"bsdtar", extractBsdtar}};

void Ours(benchmark::State& state) {
    measure(state, extractOurs);
}
void Lhasa(benchmark::State& state) {
    measure(state, extractLhasa);
}
void SevenZip(benchmark::State& state) {
    measure(state, extract7z);
}
void Bsdtar(benchmark::State& state) {
    measure(state, extractBsdtar);
}

// The four in turns, each iteration one extraction by each, so that a busy
// machine slows them alike; the figures are each one's best round.
void RoundRobin(benchmark::State& state) {
    const Fixture& f = fixture();
    if (!f.problem.empty()) {
        state.SkipWithError(f.problem.c_str());
        return;
    }
    const fs::path dir = f.root / "out";
    // Start values in seconds, large enough for any real round to replace them.
    std::vector<double> best(std::size(kExtractors), 1e30);
    std::vector<bool> checked(std::size(kExtractors), false);
    for (auto _ : state) {
        for (std::size_t k = 0; k < std::size(kExtractors); ++k) {
            fs::remove_all(dir);
            fs::create_directory(dir);
            // Four extractors share one iteration, so each is timed by a clock of its own, without
            // the clearing before and the comparison after. The library's own time for the
            // iteration includes all of it.
            const auto start = std::chrono::steady_clock::now();
            const bool ok = kExtractors[k].extract(dir);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            // The bytes are compared only until an extractor has passed once; success itself is
            // demanded in every round.
            if (!ok || (!checked[k] && !sameBytes(f, dir))) {
                state.SkipWithError((std::string(kExtractors[k].name) + ": wrong output").c_str());
                fs::remove_all(dir);
                return;
            }
            checked[k] = true;
            best[k] = std::min(best[k], took.count());
        }
    }
    fs::remove_all(dir);
    double fastestPeer = 0;
    for (std::size_t k = 0; k < std::size(kExtractors); ++k) {
        // Bytes of one extraction over the shortest time: 30 MB in 0.1 s make 300 MB/s.
        const double rate = static_cast<double>(f.bytes) / 1e6 / best[k];
        state.counters[std::string(kExtractors[k].name) + "_MB/s"] = rate;
        if (k != 0)
            fastestPeer = std::max(fastestPeer, rate);
    }
    // Above 1 when our best round beats the best round of every peer.
    state.counters["ratio"] = static_cast<double>(f.bytes) / 1e6 / best[0] / fastestPeer;
}

// Wall time is needed because the peers work in child processes, whose CPU time is not counted as
// this process's. The prefix "extract/" must keep its 8 characters, which RatioReporter cuts off.
BENCHMARK(Ours)->Name("extract/ours")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Lhasa)->Name("extract/lhasa")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(SevenZip)->Name("extract/7z")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Bsdtar)->Name("extract/bsdtar")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(RoundRobin)
    ->Name("extract/in_turns_best")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

// Prints the runs as usual and, at the end, ours against the fastest peer:
// from the runs in turns when they ran, else from the separate runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A run that ended in an error has no usable rate and is left out of the summary.
            if (run.error_occurred)
                continue;
            // Only the separate runs have a counter of exactly this name; "extract/ours" becomes
            // the key "ours".
            if (auto found = run.counters.find("MB/s"); found != run.counters.end())
                separate_[run.run_name.function_name.substr(8)] = found->second.value;
            for (const Extractor& e : kExtractors)
                if (auto found = run.counters.find(std::string(e.name) + "_MB/s");
                    found != run.counters.end())
                    inTurns_[e.name] = found->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Called once the benchmarks have run, when both maps are filled.
    void Finalize() override {
        ConsoleReporter::Finalize();
        summarize("in turns, best round", inTurns_);
        summarize("separate runs, mean", separate_);
    }

private:
    static void summarize(const char* how, const std::map<std::string, double>& rates) {
        auto ours = rates.find("ours");
        // Without our rate or without any peer there is nothing to compare, as when a filter
        // selected a single benchmark. Past this point at least one peer is present for the
        // division below.
        if (ours == rates.end() || rates.size() < 2)
            return;
        std::string peer;
        double fastest = 0;
        std::printf("%s:", how);
        for (const auto& [name, rate] : rates) {
            std::printf(" %s %.1f MB/s", name.c_str(), rate);
            if (name != "ours" && rate > fastest) {
                fastest = rate;
                peer = name;
            }
        }
        // With ours at 300 and lhasa fastest among the peers at 200 this prints "ours / lhasa =
        // 1.50".
        std::printf("; ours / %s = %.2f\n", peer.c_str(), ours->second / fastest);
    }

    std::map<std::string, double> separate_;
    std::map<std::string, double> inTurns_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows, so whatever is left is a mistake and ends the
    // program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
