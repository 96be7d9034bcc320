/*
 * Holds the tables of groups and distribution files, tied together by the number of the directory
 * field, and the lookups that go with them.
 */
#include "instspec.h"

#include "system_paths.h"

std::array<NeccRow, 4> NeccTable = {{
    {11, kProgramEdit, 150, "zorvan"},
    {13, kImageEdit, 2500, "zorvan/bilder"},
    {15, kFormEdit, 2500, "zorvan/forms"},
    {17, kDataEdit, 20, "zorvan/daten"},
}};

const std::array<CopyRow, 8> CopyTable = {{
    {kProgramEdit, kProgramFile, 1},
    {kProgramEdit, kMeasuresFile, 1},
    {kProgramEdit, "lizenz.wri", 1},
    {kProgramEdit, "readme.txt", 1},
    {kProgramEdit, "root.ar", 1},
    {kImageEdit, "image.ar", 1},
    {kFormEdit, "forms.ar", 1},
    {kDataEdit, "data.ar", 1},
}};

// The pointer leads into NeccTable itself, so a write through it changes the row for everyone.
NeccRow* neccRowOf(int edit) {
    for (NeccRow& row : NeccTable)
        if (row.edit == edit)
            return &row;
    return nullptr;
}

std::string defaultDirectory(const NeccRow& row) {
    return platform::homeDirectory() + "/" + row.defaultDir;
}
