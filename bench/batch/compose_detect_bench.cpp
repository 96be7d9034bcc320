// `zorvan --compose FORM SCAN --detect` against `zorvan --compose FORM SCAN`
// alone, the whole process each time (start, reading and adapting the scan,
// writing the portable form; with --detect the fields found and made): the
// generated A4 form at 300 dpi as a grey PNG, a 1-bit PNG and a JPEG.
//   Compose/<kind>        the form composed
//   ComposeDetect/<kind>  the same with the fields found
// The goal: ComposeDetect at most twice Compose of the same page.
#include <benchmark/benchmark.h>

#include <string>

#include "offscreen_app.h"
#include "peer_command.h"
#include "scanned_form.h"
#include "work_dir.h"

namespace {

const formgen::Storage kStorages[] = {formgen::Storage::greyPng, formgen::Storage::bilevelPng,
                                      formgen::Storage::jpeg};

std::string scanPath(formgen::Storage storage) {
    switch (storage) {
    case formgen::Storage::bilevelPng:
        return (bench::workDir() / "bilevel.png").string();
    case formgen::Storage::jpeg:
        return (bench::workDir() / "scan.jpg").string();
    default:
        return (bench::workDir() / "grey.png").string();
    }
}

// The scans, made once; a home of the benchmark's own, so that no settings
// of the user's take part.
void makeScans() {
    static const bool made = [] {
        for (const formgen::Storage storage : kStorages) {
            formgen::Recipe recipe;
            recipe.dpi = 300;
            recipe.storage = storage;
            formgen::makeScannedForm(recipe, scanPath(storage));
        }
        return true;
    }();
    (void)made;
}

void composeRun(benchmark::State& state, bool detect) {
    makeScans();
    const auto storage = kStorages[state.range(0)];
    state.SetLabel(formgen::storageName(storage));
    const std::string home = bench::workDir().string();
    const std::string command = "HOME=" + home + " XDG_CONFIG_HOME=" + home + " " +
                                ZV_ZORVAN_PROGRAM + " --compose " + home + "/form.fpo " +
                                scanPath(storage) + (detect ? " --detect" : "") + " 2>/dev/null";
    bench::timeCommand(state, command);
}

void Compose(benchmark::State& state) {
    composeRun(state, false);
}
void ComposeDetect(benchmark::State& state) {
    composeRun(state, true);
}

} // namespace

BENCHMARK(Compose)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeDetect)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The generator draws its pages with Qt's fonts: an application first.
int main(int argc, char** argv) {
    bench::OffscreenApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
