// The form owns one field store for each of its ten pages, whatever its page
// count: all ten go back when the form goes, and a second form, finding the
// table used up, takes none of the first one's.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "fieldsto.h"
#include "formular.h"

using namespace zorvan;

namespace {

// The handles still free, taken and given back again.
unsigned freeStores() {
    std::vector<unsigned> taken;
    for (unsigned handle; (handle = makeFieldStore()) != 0;)
        taken.push_back(handle);
    for (unsigned handle : taken)
        destroyFieldStore(handle);
    return static_cast<unsigned>(taken.size());
}

} // namespace

TEST(FormularStores, TheFormHoldsAStoreForEachOfItsTenPages) {
    for (int i = 0; i < Formular::maxPages; ++i)
        EXPECT_NE(theForm.store(i), 0u) << "page " << i + 1;
    EXPECT_EQ(freeStores(), 0u);
}

TEST(FormularStores, AFormWithFewerPagesGivesBackAllTen) {
    // theForm made again in its own place: the one with three pages must
    // have given back every store for the new one to find them.
    theForm.pageCount = 3;
    theForm.~Formular();
    EXPECT_EQ(freeStores(), fieldStoreCount);
    new (&theForm) Formular();
    for (int i = 0; i < Formular::maxPages; ++i)
        EXPECT_NE(theForm.store(i), 0u) << "page " << i + 1;
    EXPECT_EQ(theForm.pageCount, Formular::maxPages);
}

TEST(FormularStores, ASecondFormTakesNoneOfTheFirstOnesStores) {
    {
        Formular second;
        for (int i = 0; i < Formular::maxPages; ++i)
            EXPECT_EQ(second.store(i), 0u);
    }
    EXPECT_EQ(freeStores(), 0u);
    for (int i = 0; i < Formular::maxPages; ++i)
        EXPECT_NE(theForm.store(i), 0u);
}
