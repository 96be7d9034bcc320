// A file with given bytes in the test's own temporary directory, removed
// again at the end of the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "read_file.h"

class TempFile {
public:
    explicit TempFile(std::string_view bytes) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("zv_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::ofstream out(path_, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string path() const { return path_.string(); }

    // The whole content as it is now.
    std::string read() const { return readFile(path_); }

private:
    std::filesystem::path path_;
};
