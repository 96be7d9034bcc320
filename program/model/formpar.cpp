#include "formpar.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "ansi_text.h"
#include "module_names.h"
#include "paper_numbers.h"
#include "safe_file.h"
#include "string_ids.h"
#include "stringtable.h"
#include "tokenize.h"
#include "util.h"

namespace zorvan {

PaperFormats& paperFormats() {
    static PaperFormats formats;
    return formats;
}

void NamedParameter::markChanged() {
    paperFormats().unchanged = 0;
}

namespace {

constexpr int kNoActualFormat = 453; // place of the check for the internal error

// True when a word would be read as a number (and so end a name).
bool readsAsNumber(const char* word) {
    char* stop = nullptr;
    std::strtol(word, &stop, 0);
    return stop != word;
}

enum class EntryResult { complete, noMore, incomplete };

// Reads one entry of the measures file into `entry`.
EntryResult readEntry(Tokenizer& tokens, NamedParameter& entry) {
    char* word = tokens.get();
    if (word == nullptr)
        return EntryResult::noMore;
    std::string name;
    std::int16_t number = 0;
    for (;;) {
        const std::size_t blank = name.empty() ? 0 : 1;
        if (name.size() + std::strlen(word) + blank > NamedParameter::maxName)
            return EntryResult::incomplete;
        if (blank != 0)
            name += ' ';
        name += word;
        if (tokens.getNumber(number) == 0)
            break; // the width
        word = tokens.get();
        if (word == nullptr)
            return EntryResult::incomplete;
    }
    entry.setName(name.c_str());
    entry.width = static_cast<unsigned short>(number);

    if (tokens.getNumber(number) != 0) {
        if (tokens.get() == nullptr)
            return EntryResult::incomplete;
        number = 0; // a height without digits
    }
    entry.height = static_cast<unsigned short>(number);

    const char* unit = tokens.get();
    if (unit == nullptr)
        return EntryResult::incomplete;
    if (std::strcmp(unit, "cm") == 0)
        entry.unit = Unit::cm;
    else if (std::strcmp(unit, "inch") == 0)
        entry.unit = Unit::inch;
    else
        return EntryResult::incomplete;
    return EntryResult::complete;
}

// One line of the measures file. A name whose later word would read as a
// number is written as one quoted word, so that it reads back whole.
std::string entryLine(const NamedParameter& entry) {
    std::string name = entry.name;
    bool quote = false;
    for (std::size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at + 1))
        quote = quote || readsAsNumber(name.c_str() + at + 1);
    if (quote && name.find('"') == std::string::npos)
        name = '"' + name + '"';
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %d %s\n", name.c_str(), entry.width, entry.height,
                  entry.unit == Unit::inch ? "inch" : "cm");
    return line;
}

} // namespace

NamedParameter::NamedParameter(Unit unit, unsigned short width, unsigned short height,
                               const char* text)
    : Parameter(unit, width, height) {
    setName(text);
}

bool NamedParameter::operator==(const NamedParameter& other) const {
    return Parameter::operator==(other) && std::strcmp(name, other.name) == 0;
}

void NamedParameter::setName(const char* text) {
    std::memset(name, 0, sizeof name);
    if (text != nullptr)
        std::strncpy(name, text, maxName);
}

void NamedParameter::init(char* measuresFile, NamedParameter* pages, int pageCount) {
    PaperFormats& formats = paperFormats();
    Tokenizer tokens(measuresFile != nullptr ? measuresFile : "");
    formats.freeDefined =
        NamedParameter(Unit::cm, 0, 0, loadString(kMsgFreelyDefined, maxName).c_str());
    formats.unchanged = 1;
    // A file that is there but could not be read (too long, not a plain file,
    // not readable) holds formats the list does not: it is never replaced.
    struct stat info {};
    formats.fileUnread = !tokens.valid() && measuresFile != nullptr &&
                         (::stat(measuresFile, &info) == 0 || errno != ENOENT);

    if (tokens.valid()) {
        for (;;) {
            auto entry = std::make_unique<NamedParameter>();
            const EntryResult result = readEntry(tokens, *entry);
            if (result == EntryResult::noMore)
                break;
            if (result == EntryResult::incomplete) {
                if (YesNoQuery(kMsgOverwriteBadMeasures, platform::hostNameForText(measuresFile)) ==
                    IDNO)
                    measuresFile[0] = '\0';
                break;
            }
            formats.list.push_front(std::move(entry));
        }
    }
    // The default is no change of the user's: it is not written back. It is
    // the true A4, 21 x 29,7 cm, so that an A4 scan is shown at its size.
    if (formats.list.empty())
        formats.list.push_front(
            std::make_unique<NamedParameter>(Unit::cm, kDinA4Width, kDinA4Height, "DINA4"));
    formats.actual = formats.list.front().get();
    if (formats.actual == nullptr) {
        printInternError(kMsgInternalError, kModuleFormPar, kNoActualFormat);
        return;
    }
    for (int i = 0; i < pageCount && pages != nullptr; ++i)
        pages[i] = *formats.actual;
}

void NamedParameter::print(char* out) const {
    const int decimals = decimalsOf(unit);
    const std::string word = loadString(unit == Unit::inch ? kMsgUnitInch : kMsgUnitCm, 14);
    const std::string text = printNumber(width, decimals) + " " + word + " " +
                             printNumber(height, decimals) + " " + word;
    std::snprintf(out, printChars, "%s", text.c_str());
}

void NamedParameter::exit(const char* measuresFile) {
    PaperFormats& formats = paperFormats();
    if (measuresFile == nullptr || measuresFile[0] == '\0' || formats.unchanged != 0 ||
        formats.fileUnread)
        return;
    // A file the user protected stays as it is.
    struct stat info {};
    if (::stat(measuresFile, &info) == 0 && !writeableFile(measuresFile))
        return;

    // The file is read back newest entry first and its last entry becomes the
    // current format, so the list goes out oldest first and the current
    // format last: the next start finds the same list and the same format.
    std::string text;
    for (auto entry = formats.list.rbegin(); entry != formats.list.rend(); ++entry)
        if (entry->get() != formats.actual)
            text += entryLine(**entry);
    if (formats.actual != nullptr && formats.actual != &formats.freeDefined)
        text += entryLine(*formats.actual);

    // The old list stays until the new one is completely on disk.
    platform::SafeFile file;
    if (!file.open(measuresFile)) {
        printError(kMsgCannotOpenFile, platform::hostNameForText(measuresFile));
        return;
    }
    if (!file.write(text.data(), text.size()) || !file.commit())
        printError(kMsgCannotWriteFile, platform::hostNameForText(measuresFile));
}

} // namespace zorvan
