/*
 * Reads an initialisation file into a list of lines, looks keys up in it, edits it and writes it
 * back. The constructor does all the reading and records in state_ how it went, which later
 * decides whether saving is allowed. Lookups and edits work on the lines in memory and take the
 * lines apart afresh each time, so untouched lines keep their spacing and comments. Nothing
 * reaches the disk before save. The free functions at the end build a new object, and so read the
 * file, on each call.
 */
#include "profile_file.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "file_access.h"
#include "safe_file.h"

namespace platform {
namespace {

// Upper case of the Windows-1252 letters, umlauts and accented letters
// included, for matching names as Windows does.
unsigned char ansiUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // Lower and upper case lie 32 apart here: FC becomes DC. F7 is the division sign; without the
    // exception it would match D7, the multiplication sign.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E)
        return static_cast<unsigned char>(c - 16);
    // The capital of FF lies outside the regular ranges.
    if (c == 0xFF)
        return 0x9F;
    return c;
}

// Sizes can be compared first because ansiUpper maps one byte to one byte.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ansiUpper(static_cast<unsigned char>(a[i])) !=
            ansiUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Settings live in the desktop's configuration directory, which a new account
// may not have yet; it is made private to its user, as the desktop would.
void makeParentDirectories(const std::string& path) {
    const auto last = path.find_last_of('/');
    if (last == std::string::npos || last == 0)
        return;
    // For /a/b/c.ini this makes /a, then /a/b; starting at 1 skips the root. Results are ignored,
    // since mkdir also fails for a directory that exists, and a real failure shows when the file
    // is written.
    for (auto slash = path.find('/', 1); slash != std::string::npos && slash <= last;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

std::string_view trim(std::string_view s) {
    // A last line without a line feed keeps its carriage return in the text, so it has to count as
    // blank here.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// "[name]" gives name.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    // Text after the bracket is ignored: "[ a ] rest" gives a. The result is a view into the line
    // and lives no longer than it does.
    return trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key, value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
    const auto t = trim(line);
    if (t.empty() || t.front() == ';')
        return std::nullopt;
    // The first equals sign divides, so a=b=c has the key a and the value b=c.
    const auto eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyLine{trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

} // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
    const int file = openRegularFile(path_.c_str());
    if (file < 0) {
        // The errno of the failed open must be read before another call can change it. Only a file
        // that does not exist may later be created by save.
        state_ = errno == ENOENT ? State::missing : State::unreadable;
        return;
    }
    std::string text;
    char chunk[4096];
    ssize_t got = 0;
    while ((got = ::read(file, chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(file);
    // A read that failed midway drops the whole text. Keeping the part already read would let a
    // save cut the file short.
    if (got < 0) {
        state_ = State::unreadable;
        return;
    }
    state_ = State::read;

    bool endSeen = false;
    // "a=1\r\nb=2" gives a=1 with CR LF and b=2 with an empty end. A final line feed adds no empty
    // line.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t feed = text.find('\n', at);
        Line line;
        if (feed == std::string::npos) {
            line.text = text.substr(at);
            at = text.size();
        } else {
            line.text = text.substr(at, feed - at);
            line.end = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r\n";
            }
            at = feed + 1;
            // The first line that has an end decides the end for new lines; without one, the
            // default LF stays.
            if (!endSeen)
                lineEnd_ = line.end;
            endSeen = true;
        }
        lines_.push_back(std::move(line));
    }
}

// The first match in file order wins. Sections of the same name are all searched, so a key missing
// from the first block can still come from a later one.
std::optional<std::string> ProfileFile::find(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (const Line& line : lines_) {
        if (auto name = sectionName(line.text)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (auto kv = keyLine(line.text); kv && sameName(kv->key, key))
            return std::string(kv->value);
    }
    return std::nullopt;
}

std::string ProfileFile::getString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue, std::size_t maxChars) const {
    std::string value;
    if (auto found = find(section, key)) {
        value = *found;
        // Quotes are removed before the cut, so "abc" cut to 2 gives ab. A lone quote is too short
        // to be a pair and stays, and the default value is never unquoted.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    } else {
        value = defaultValue;
    }
    return value.substr(0, maxChars);
}

// Works on the raw value from find, so a number in quotes gives 0. -12abc gives -12.
long ProfileFile::getInt(std::string_view section, std::string_view key, long defaultValue) const {
    const auto found = find(section, key);
    if (!found)
        return defaultValue;
    std::string_view v = *found;
    bool negative = false;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    long number = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            break;
        number = number * 10 + (c - '0');
        // Capping after each digit keeps a 64-bit long from overflowing however many digits
        // follow. The results lie between -0x7FFFFFFF and 0x7FFFFFFF.
        if (number > 0x7FFFFFFFL)
            number = 0x7FFFFFFFL;
    }
    return negative ? -number : number;
}

void ProfileFile::set(std::string_view section, std::string_view key, std::string_view value) {
    const Line entry{std::string(key) + "=" + std::string(value), lineEnd_};

    std::optional<std::size_t> sectionLine, lastInSection;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = sectionName(lines_[i].text)) {
            // The next header of whatever name ends the search, so only the first block of that
            // name is edited. As find reads that block first, it returns the new value.
            if (sectionLine)
                break;
            if (sameName(*name, section)) {
                sectionLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (!sectionLine)
            continue;
        if (auto kv = keyLine(lines_[i].text)) {
            if (sameName(kv->key, key)) {
                // Only the text changes; the line keeps its own end. Of duplicate keys the first
                // is replaced, the one find returns.
                lines_[i].text = entry.text;
                return;
            }
        }
        // Remembers the last line that is not blank, so a new key goes above the blank lines
        // before the next section. With [a], x=1, an empty line and [b], it is inserted at index
        // 2.
        if (!trim(lines_[i].text).empty())
            lastInSection = i;
    }
    if (!sectionLine) {
        // Sets the new section off with an empty line, unless the file is empty or already ends in
        // one.
        if (!lines_.empty() && !trim(lines_.back().text).empty())
            lines_.push_back({"", lineEnd_});
        lines_.push_back({"[" + std::string(section) + "]", lineEnd_});
        lines_.push_back(entry);
    } else {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*lastInSection + 1), entry);
    }
}

bool ProfileFile::save() const {
    // An unreadable file has no lines here, so writing them would replace its contents with
    // nothing.
    if (state_ == State::unreadable)
        return false;
    std::string contents;
    for (const Line& line : lines_)
        contents += line.text + (line.end.empty() ? lineEnd_ : line.end);
    if (state_ == State::missing)
        makeParentDirectories(path_);
    return writeFileSafely(path_, contents);
}

std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t maxChars,
                                    const std::string& path) {
    return ProfileFile(path).getString(section, key, defaultValue, maxChars);
}

long getPrivateProfileInt(std::string_view section, std::string_view key, long defaultValue,
                          const std::string& path) {
    return ProfileFile(path).getInt(section, key, defaultValue);
}

bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path) {
    ProfileFile file(path);
    file.set(section, key, value);
    return file.save();
}

} // namespace platform
