// A directory of the test's own, made fresh and removed with everything in
// it at the end. Tests run in parallel, so each gets a unique one.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

class TempDir {
public:
    // A directory that cannot be made fails the test that wanted it (the
    // exception reaches GoogleTest) instead of letting it write into "/".
    TempDir() {
        char pattern[] = "/tmp/zvtestXXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            throw std::runtime_error(std::string("no temporary directory: mkdtemp(") + pattern +
                                     "): " + std::strerror(errno));
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Writes `bytes` into the file `name` of the directory; its path.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(file(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return file(name);
    }
    std::string writeText(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
        return file(name);
    }

    // Makes the directory the Windows directory, where Zorvan.ini,
    // win.ini and system.ini are looked for.
    void useAsConfigHome() const { ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1); }

private:
    std::filesystem::path path_;
};

// The process's current directory is `path` while one lives; the one before
// comes back afterwards.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path& path)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(before_, ignored);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path before_;
};
