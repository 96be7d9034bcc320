// The rules the file dialogs follow: where a name's directory and name part
// are, which filter its extension selects, the extension a saved name gets,
// and which paths cannot name a file.
#include <gtest/gtest.h>

#include <string>

#include "formdia_paths.h"
#include "scripted_messages.h"
#include "string_ids.h"
#include "temp_dir.h"
#include "util.h"

using namespace zorvan;

using platform::FileFilter;
using platform::filterPairs;
using platform::OpenFileName;

namespace {

const char* const kFormDir = "/x/forms";

} // namespace

TEST(FormDialogRules, SplitPathAtTheLastSlash) {
    struct Case {
        std::string path, name, directory;
    } cases[] = {
        {"/x/forms/STEUER.FPO", "STEUER.FPO", "/x/forms"},
        {"STEUER.FPO", "STEUER.FPO", kFormDir}, // no directory: the default one
        {"", "", kFormDir},                     // an untitled form
        {"/STEUER.FPO", "STEUER.FPO", "/"},     // right below the root
        {"/x/forms/", "", "/x/forms"},
        {"/x/my forms/Steuer 2024.fsa", "Steuer 2024.fsa", "/x/my forms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PathParts parts = splitPath(c.path, kFormDir);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.directory, c.directory);
    }
}

TEST(FormDialogRules, FilterIndexFollowsTheExtensionWithoutRegardToCase) {
    const auto forms = filterPairs(mkFilter(kMsgFormFilter));
    const auto data = filterPairs(mkFilter(kMsgDataFilter));
    ASSERT_EQ(forms.size(), 3u);
    struct Case {
        const platform::FileFilters& filters;
        std::string name;
        unsigned index;
    } cases[] = {
        {forms, "/x/forms/STEUER.FPO", 2}, {forms, "steuer.fpo", 2},
        {forms, "/x/forms/a.fsa", 1},      {forms, "", 1},
        {forms, "/x/forms/NEU", 1},        {forms, "/x/forms/a.bmp", 1},
        {forms, "/x/v1.fpo/NEU", 1}, // a dot in a directory is no extension
        {forms, "/x/forms/a.FPZ", 3},      {data, "/d/MAI.DAT", 1},
        {data, "/d/mai.txt", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filterIndexFor(c.filters, c.name), c.index);
    }
    EXPECT_EQ(filterIndexFor({}, "a.fpo"), 1u); // no filter at all
}

TEST(FormDialogRules, SavedNamesGetTheSelectedFiltersExtension) {
    struct Case {
        unsigned short filter;
        unsigned index;
        std::string chosen, saved;
        unsigned indexAfter;
    } cases[] = {
        {kMsgFormFilter, 1, "/x/forms/NEU", "/x/forms/NEU.fsa", 0},
        {kMsgFormFilter, 2, "/x/forms/NEU", "/x/forms/NEU.fpo", 0},
        {kMsgFormFilter, 3, "/x/forms/NEU", "/x/forms/NEU.fpz", 0},
        {kMsgFormFilter, 2, "/x/forms/NEU.fsa", "/x/forms/NEU.fsa",
         2}, // typed with one: kept, index too
        {kMsgFormFilter, 1, "/x/v1.0/NEU", "/x/v1.0/NEU.fsa", 0},
        {kMsgDataFilter, 1, "/d/MAI", "/d/MAI.dat", 0},
        {kMsgDataFilter, 2, "/d/MAI", "/d/MAI", 0}, // "Alle (*.*)": the name stays as typed
        {kMsgFormFilter, 0, "/x/forms/NEU", "/x/forms/NEU.fsa",
         0}, // an index used up before: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen + " " + std::to_string(c.index));
        OpenFileName record;
        record.filters = filterPairs(mkFilter(c.filter));
        record.filterIndex = c.index;
        record.file = c.chosen;
        addDefaultExtension(record);
        EXPECT_EQ(record.file, c.saved);
        EXPECT_EQ(record.filterIndex, c.indexAfter);
    }
}

TEST(FormDialogRules, InvalidPathsAreThoseNoFileCanHave) {
    TempDir dir;
    const std::string longest(255, 'n');
    EXPECT_TRUE(invalidPath(""));
    EXPECT_TRUE(invalidPath(std::string("/tmp/a\0b", 8)));
    EXPECT_TRUE(invalidPath(dir.file(longest + "n")));          // a name too long
    EXPECT_TRUE(invalidPath(dir.file(longest + "n/form.par"))); // a directory too long
    EXPECT_TRUE(invalidPath("/" + std::string(4096, 'p')));     // a path too long
    EXPECT_FALSE(invalidPath(dir.file(longest)));
    EXPECT_FALSE(invalidPath(dir.file("neu/noch nicht da/form.par"))); // need not exist
    EXPECT_FALSE(invalidPath("form.par"));
    EXPECT_FALSE(invalidPath("/x/forms/"));
    EXPECT_FALSE(invalidPath("/x/Formul\xe4re/Stra\xdf"
                             "e.fsa")); // any bytes but zero
}
