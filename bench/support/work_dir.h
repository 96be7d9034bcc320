// The directory a benchmark program writes its inputs and outputs into: its
// own, named after the program, made at the first use below ZV_BENCH_DIR
// when that is set (to measure on another disk), else below `fallback`; and
// removed with everything in it when the program ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <errno.h> // program_invocation_short_name
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

// `fallback` counts at the first call only, which makes the directory. A
// directory that cannot be made ends the program with the reason: the
// figures of a run that wrote nowhere would mean nothing.
inline const std::filesystem::path& workDir(const std::filesystem::path& fallback = "/tmp") {
    static const std::filesystem::path dir = [&fallback] {
        const char* base = std::getenv("ZV_BENCH_DIR");
        std::string pattern = ((base != nullptr ? std::filesystem::path(base) : fallback) /
                               (std::string("zv-") + program_invocation_short_name + "-XXXXXX"))
                                  .string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "no work directory: mkdtemp(%s): %s\n", pattern.c_str(),
                         std::strerror(errno));
            std::exit(1);
        }
        return std::filesystem::absolute(pattern);
    }();
    // Registered after `dir` is complete, so it runs before `dir` is destroyed.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(workDir(), ignored);
                                      }) == 0;
    (void)removedAtExit;
    return dir;
}

} // namespace bench
