// What the installer installs: one row per group of files with its check
// box, its directory field and its size, and one row per distribution file
// in copy order, naming its group by the group's directory field.
#pragma once

#include <array>
#include <string>

// Items of the dialog "installator".
inline constexpr int kStartCommand = 1;
inline constexpr int kCancelCommand = 2;
inline constexpr int kProgramEdit = 10;
inline constexpr int kImageEdit = 12;
inline constexpr int kFormEdit = 14;
inline constexpr int kDataEdit = 16;
inline constexpr int kGroupMark = 18;

struct NeccRow {
    int mark;               // check box
    int edit;               // directory field
    long kb;                // size in units of 1000 bytes, computed when the dialog opens
    const char* defaultDir; // below the home directory
};

struct CopyRow {
    int edit;          // the group's directory field
    const char* fname; // in the distribution directory
    int floppyNo;      // the disk that holds it
};

// Program, images, forms, data. `kb` is set by setDefaults.
extern std::array<NeccRow, 4> NeccTable;
extern const std::array<CopyRow, 8> CopyTable;

// The row of NeccTable with directory field `edit`, or null.
NeccRow* neccRowOf(int edit);

// A row's default directory: the home directory and the row's part.
std::string defaultDirectory(const NeccRow& row);

// The names the installer gives the installed files.
inline constexpr const char* kProgramFile = "zorvan";
inline constexpr const char* kMeasuresFile = "zorvan.par";
inline constexpr const char* kGroupName = "zorvan";
