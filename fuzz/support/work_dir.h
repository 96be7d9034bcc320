// The directory the fuzzers' files live in for the whole run: on a memory
// file system where there is one, so that the flushes of a safe save cost
// nothing and the fuzzer gets on; removed when the run ends.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A directory that cannot be made stops the run with the reason: a fuzzer
// writing nowhere would report nothing but its own setup.
inline const std::string& fuzzWorkDir() {
    static const std::string dir = [] {
        std::string pattern =
            std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/fuzzXXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "no work directory: mkdtemp(%s): %s\n", pattern.c_str(),
                         std::strerror(errno));
            std::abort();
        }
        return pattern;
    }();
    // Registered after `dir` is complete, so it runs before `dir` is destroyed.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(fuzzWorkDir(), ignored);
                                      }) == 0;
    (void)removedAtExit;
    return dir;
}
