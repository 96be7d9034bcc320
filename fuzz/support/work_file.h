// The fuzzers' input as a named file, for readers that take a path and for
// the safe save that replaces it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "work_dir.h"

// Writes the bytes to the file `name` of the run's work directory; its path.
inline std::string workFileWith(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzzWorkDir() + "/" + name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}
