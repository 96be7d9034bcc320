// The cost of a meter step that changes nothing on screen: what fine-grained
// work (a step per row of a page image) pays for keeping the application
// responsive. Runs on the offscreen platform unless another is set.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "meter.h"
#include "offscreen_app.h"

using namespace zorvan;

namespace {

void QuietStep(benchmark::State& state) {
    Meter meter(nullptr, 0); // open length: full bar at the first step
    meter.step();
    for (auto _ : state)
        benchmark::DoNotOptimize(meter.step());
}

} // namespace

BENCHMARK(QuietStep);

int main(int argc, char** argv) {
    bench::OffscreenApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
