// Found fields joining a page's own: never over a field of the page nor
// over each other, in reading order, up to the page's room for fields.
#include <gtest/gtest.h>

#include <vector>

#include "field_proposals.h"

using namespace zorvan;

namespace {

using detect::FieldKind;
using detect::FoundField;
using detect::TwipsRect;

// The third value, 200, is the same for all fields built here; the test below compares just place
// and kind.
FoundField found(int left, int top, int right, int bottom, FieldKind kind = FieldKind::box) {
    return {{left, top, right, bottom}, kind, 200};
}

struct Case {
    const char* name;
    std::vector<TwipsRect> existing;
    std::vector<FoundField> found;
    unsigned capacity;
    // In the order the fields are expected to come back, so the list checks the sequence as well
    // as the choice.
    std::vector<int> addedIndexes; // of `found`
    // Counts what lacked room, not what overlapped: OverAFieldOfThePage drops one of three and
    // still expects 0.
    int leftOut;
};

class Proposals : public ::testing::TestWithParam<Case> {};

TEST_P(Proposals, JoinThePage) {
    const Case& c = GetParam();
    const auto result = detect::placeProposals(c.existing, c.found, c.capacity);
    // Asserted, not just expected, because the loop below indexes `result.added` up to this size.
    ASSERT_EQ(result.added.size(), c.addedIndexes.size());
    std::array<int, detect::kFieldKinds> byKind{};
    for (std::size_t i = 0; i < c.addedIndexes.size(); ++i) {
        const FoundField& want = c.found[static_cast<std::size_t>(c.addedIndexes[i])];
        EXPECT_EQ(result.added[i].rect.left, want.rect.left);
        EXPECT_EQ(result.added[i].rect.top, want.rect.top);
        EXPECT_EQ(result.added[i].kind, want.kind);
        ++byKind[static_cast<std::size_t>(want.kind)];
    }
    EXPECT_EQ(result.addedByKind, byKind);
    EXPECT_EQ(result.leftOut, c.leftOut);
}

// The fields stand 100 twips apart and end at x = 50, left of all of `kThree`, so they use up room
// without covering anything.
std::vector<TwipsRect> manyFields(int count) {
    std::vector<TwipsRect> fields;
    for (int i = 0; i < count; ++i)
        fields.push_back({0, 100 * i, 50, 100 * i + 50});
    return fields;
}

const std::vector<FoundField> kThree = {found(1000, 0, 2000, 300),
                                        found(1000, 400, 1200, 600, FieldKind::checkBox),
                                        found(3000, 0, 5000, 300, FieldKind::line)};

// Sharing an edge is no overlap, and of two found fields that overlap the earlier stays. A field
// without width or height is dropped and not counted as left out. With 130 fields on the page and
// room for 132, the first two join and one is left out.
INSTANTIATE_TEST_SUITE_P(
    Pages, Proposals,
    ::testing::Values(
        Case{"EmptyPage", {}, kThree, 132, {0, 1, 2}, 0},
        Case{"OverAFieldOfThePage", {{1500, 100, 1600, 200}}, kThree, 132, {1, 2}, 0},
        // Found again on the same page: nothing is added twice.
        Case{"SecondRun",
             {{1000, 0, 2000, 300}, {1000, 400, 1200, 600}, {3000, 0, 5000, 300}},
             kThree,
             132,
             {},
             0},
        Case{"EdgeToEdge", {{2000, 0, 3000, 300}}, kThree, 132, {0, 1, 2}, 0},
        Case{"OverEachOther",
             {},
             {found(0, 0, 1000, 300), found(500, 100, 1500, 400, FieldKind::comb)},
             132,
             {0},
             0},
        Case{"NoRoom", manyFields(132), kThree, 132, {}, 3},
        Case{"RoomForTwo", manyFields(130), kThree, 132, {0, 1}, 1},
        Case{"Empty", {}, {found(10, 10, 10, 300), found(0, 50, 900, 50)}, 132, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
