// An owned field store takes a store from the fixed table as it is made and
// gives it back as it goes; with the table used up it holds none and gives
// back nothing of the others.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "owned_field_store.h"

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

TEST(OwnedFieldStore, GivesItsStoreBackWhenItGoes) {
    initFieldStore();
    {
        OwnedFieldStore first;
        OwnedFieldStore second;
        EXPECT_NE(first.handle(), 0u);
        EXPECT_NE(second.handle(), first.handle());
        EXPECT_EQ(freeStores(), fieldStoreCount - 2);
    }
    EXPECT_EQ(freeStores(), fieldStoreCount);
}

TEST(OwnedFieldStore, WithTheTableUsedUpItHoldsNoneUntilRenewed) {
    initFieldStore();
    std::vector<std::unique_ptr<OwnedFieldStore>> all;
    for (unsigned i = 0; i < fieldStoreCount; ++i)
        all.push_back(std::make_unique<OwnedFieldStore>());
    {
        OwnedFieldStore late;
        EXPECT_EQ(late.handle(), 0u);
    }
    EXPECT_EQ(freeStores(), 0u); // the late one gave back nothing of the others

    OwnedFieldStore late;
    late.renew(); // still none free
    EXPECT_EQ(late.handle(), 0u);
    const unsigned given = all.back()->handle();
    all.pop_back();
    late.renew();
    EXPECT_EQ(late.handle(), given);
    EXPECT_EQ(freeStores(), 0u);
}

TEST(OwnedFieldStore, RenewingEmptiesTheStoreItHolds) {
    initFieldStore();
    ASSERT_EQ(fieldInitMem(), 0);
    OwnedFieldStore owned;
    const unsigned handle = owned.handle();
    ASSERT_EQ(putField(handle, nullptr, mkField(textFieldType), 1), 1);
    owned.renew();
    EXPECT_EQ(owned.handle(), handle);
    EXPECT_EQ(countField(handle), 0);
    fieldDeleteMem();
}
