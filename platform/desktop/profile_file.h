// Initialisation files with the Windows profile rules: sections and keys are
// matched without regard to case, a missing file, section or key gives the
// caller's default, values are cut to the caller's length, and a write
// creates the file and the section as needed. Keys, values and file contents
// are Windows-1252 bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One edit of an initialisation file: read once, any number of keys looked
// up and set, written back in one safe save, so that a failed or interrupted
// save leaves all of the old file and never a part of the changes. New and
// changed lines take the line end the file already uses (CR LF or LF); every
// other line keeps its bytes.
class ProfileFile {
public:
    enum class State {
        missing,    // no file: every key gives its default, a save creates it
        read,       // the file's lines are here
        unreadable, // the file is there but could not be read; never written
    };

    explicit ProfileFile(std::string path);

    State state() const { return state_; }

    // The value of `key` in `section`, cut to `maxChars` characters, or
    // `defaultValue` (cut alike) when the section or key is missing. A
    // value in matching quotes is given without them.
    std::string getString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t maxChars) const;
    // The value read as a signed decimal number: leading blanks and a sign,
    // then digits up to the first other character. A value that does not
    // begin with a number gives 0; a missing key gives `defaultValue`.
    long getInt(std::string_view section, std::string_view key, long defaultValue) const;

    // Sets `key` in `section`, creating the section as needed.
    void set(std::string_view section, std::string_view key, std::string_view value);

    // Writes the lines back in one safe save. False when that failed, and
    // always for an unreadable file, which is left as it is.
    bool save() const;

private:
    struct Line {
        std::string text;
        std::string end; // "\n", "\r\n", or empty for a last line without one
    };
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    std::string path_;
    State state_ = State::missing;
    std::vector<Line> lines_;
    std::string lineEnd_ = "\n";
};

// The value of `key` in `section` of the file at `path`, cut to `maxChars`
// characters; `defaultValue` (cut alike) when the file, section or key is
// missing. A value in matching quotes is given without them.
std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t maxChars,
                                    const std::string& path);

// The value read as a signed decimal number: leading blanks and a sign, then
// digits up to the first other character. A value that does not begin with a
// number gives 0; a missing key gives `defaultValue`.
long getPrivateProfileInt(std::string_view section, std::string_view key, long defaultValue,
                          const std::string& path);

// Sets `key` in `section`, keeping every other line of the file as it was
// (one ProfileFile edit). The file is replaced only once the new contents are
// completely written, so a failure leaves the old file intact; a file that
// exists but cannot be read is never replaced. Returns false on failure.
bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path);

} // namespace platform
