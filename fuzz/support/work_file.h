// The fuzzers' input as a named file, for readers that take a path and for
// the safe save that replaces it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

// Writes the bytes to the file `name` of a directory that lives for the
// whole run; its path. The directory is on a memory file system where there
// is one, so that the flushes of a safe save cost nothing and the fuzzer
// gets on.
inline std::string workFileWith(const char* name, const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        std::string pattern =
            std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/fuzzXXXXXX";
        return std::string(::mkdtemp(pattern.data()));
    }();
    const std::string file = dir + "/" + name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}
