// Paper formats: a page's width and height with their unit, and the list of
// named formats ("DINA4" and the like) read from the measures file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "unit.h"

namespace zorvan {

// The format every page has when no measures file names one: DIN A4 in
// tenths of a centimetre.
inline constexpr unsigned short kDinA4Width = 210;
inline constexpr unsigned short kDinA4Height = 297;

struct Parameter {
    unsigned short width = 0;  // tenths of a cm or hundredths of an inch, by unit
    unsigned short height = 0; // the same scale
    Unit unit = Unit::cm;

    Parameter() = default;
    Parameter(Unit unit, unsigned short width, unsigned short height)
        : width(width), height(height), unit(unit) {}
    // Equal sizes; the unit is not compared.
    bool operator==(const Parameter& other) const {
        return width == other.width && height == other.height;
    }
};

class NamedParameter : public Parameter {
public:
    static constexpr std::size_t maxName = 15;
    // Room that print needs, with the terminating zero.
    static constexpr std::size_t printChars = 40;

    NamedParameter() = default;
    NamedParameter(Unit unit, unsigned short width, unsigned short height, const char* name = "");

    // Equal sizes and equal names (exact comparison).
    bool operator==(const NamedParameter& other) const;

    // Sets the name, cut to maxName characters.
    void setName(const char* text);

    // Builds the list from the measures file at `measuresFile` (a path of at
    // most 79 characters, emptied when the user declines to have a damaged
    // file overwritten) and gives the `pageCount` pages at `pages` the current
    // format.
    static void init(char* measuresFile, NamedParameter* pages, int pageCount);

    // The format as shown to the user, e.g. "21 cm 29,5 cm" or
    // "8,50 zoll 11 zoll"; `out` holds printChars bytes.
    void print(char* out) const;

    // Writes the list back to the measures file when the user changed it, the
    // path is known, the file was read (or there was none) and may be
    // written, so that the next start finds the same list and current
    // format. The file is replaced in one safe save: a failed write (message
    // 22 or 24) leaves the old file as it was.
    static void exit(const char* measuresFile);

    // The user changed the list (the compose dialog's adding, removing and
    // overwriting of entries).
    static void markChanged();

    char name[maxName + 1] = {};
};

// The paper formats of the run: the list of the measures file and the
// current format.
struct PaperFormats {
    // The named formats, newest first; the list owns them.
    std::list<std::unique_ptr<NamedParameter>> list;
    // The current format: an entry of the list or &freeDefined.
    NamedParameter* actual = nullptr;
    // "Frei definiert": never in the list; holds the last free size.
    NamedParameter freeDefined;
    // 1 until the user changes the list; a list read from the measures file
    // or built by default is unchanged.
    std::int16_t unchanged = 1;
    // The measures file is there but its list could not be read: the list
    // is not the file's, and the file is never written.
    bool fileUnread = false;
};

// The one set of formats; a test starts from fresh ones with
// `paperFormats() = PaperFormats{}`.
PaperFormats& paperFormats();

} // namespace zorvan
