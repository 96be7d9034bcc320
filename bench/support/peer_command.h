// A peer tool timed beside our code: the shell command runs once an
// iteration, its wall time is the iteration's (the benchmark registers
// UseManualTime); a command that fails ends the benchmark with `whyFailed`.
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>

namespace bench {

inline void timeCommand(benchmark::State& state, const std::string& command,
                        const std::string& whyFailed) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(whyFailed.c_str());
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

inline void timeCommand(benchmark::State& state, const std::string& command) {
    timeCommand(state, command, "failed: " + command);
}

} // namespace bench
