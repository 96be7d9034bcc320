// A file with given bytes in a temporary directory of the test's own,
// removed again at the end of the test.
#pragma once

#include <string>
#include <string_view>

#include "read_file.h"
#include "temp_dir.h"

class TempFile {
public:
    explicit TempFile(std::string_view bytes)
        : path_(dir_.writeText("bytes", std::string(bytes))) {}

    std::string path() const { return path_; }

    // The whole content as it is now.
    std::string read() const { return readFile(path_); }

private:
    TempDir dir_;
    std::string path_;
};
