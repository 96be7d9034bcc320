/*
 * Exercises the field store: handles are given out and taken back, fields are put into slots,
 * counted, filtered and visited, and fields go together with their windows. The fields come from
 * the shared pool set up by fieldInitMem, so the pool has to exist before a store is filled and
 * must outlast it. A successful putField hands the field and its window over to the store; after a
 * refusal the field still belongs to the caller. Traversal through mapToAllField serves as the
 * probe for slot order and for the windows the store still knows.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "fieldsto.h"
#include "fieldwin.h"
#include "scripted_messages.h"

using namespace zorvan;

using platform::ScriptedMessages;

namespace {

class FieldStoreTest : public ::testing::Test {
protected:
    // The pool comes first, then the cleared set of stores. With no store in use the lowest handle
    // is 1, and the tests below rely on that value.
    void SetUp() override {
        ASSERT_EQ(fieldInitMem(), 0);
        useFieldWidgets();
        initFieldStore();
        store = makeFieldStore();
        ASSERT_EQ(store, 1u);
    }
    void TearDown() override {
        // Runs over the whole handle range, so destroyFieldStore also gets handles that were not
        // handed out or were already destroyed. The stores go before the pool because emptying
        // them frees fields that live in it.
        for (unsigned handle = 1; handle <= fieldStoreCount; ++handle)
            destroyFieldStore(handle);
        fieldDeleteMem();
    }

    // Gives a built field whose left edge can tell it apart from others. The result is null when
    // the pool has none left, and the caller owns the field until a putField returns 1.
    static Field* newField(std::int16_t left = 0) {
        Field* field = mkField(textFieldType);
        if (field)
            textFieldBuild(field, {left, 0, static_cast<std::int16_t>(left + 100), 100}, {}, 0);
        return field;
    }

    // The fields of the store in the order the traversal visits them.
    std::vector<Field*> visitOrder() {
        std::vector<Field*> order;
        // A null filter lets every field through, and the callback returns 0 because a nonzero
        // result would end the walk early.
        EXPECT_EQ(mapToAllField(
                      store, nullptr,
                      [](Field* f, QWidget*, void* data) {
                          static_cast<std::vector<Field*>*>(data)->push_back(f);
                          return 0;
                      },
                      nullptr, &order),
                  0);
        return order;
    }

    unsigned store = 0;
    ScriptedMessages boxes;
};

} // namespace

TEST_F(FieldStoreTest, TenStoresAreHandedOutLowestFirst) {
    for (unsigned handle = 2; handle <= 10; ++handle)
        EXPECT_EQ(makeFieldStore(), handle);
    // With all ten in use the answer is 0, which is therefore no valid handle.
    EXPECT_EQ(makeFieldStore(), 0u);
    destroyFieldStore(3);
    EXPECT_EQ(makeFieldStore(), 3u);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FieldStoreTest, BadHandlesAreRefused) {
    Field* field = newField();
    // 0 is the failure value of makeFieldStore, 2 lies in the range but is not in use, and 11 is
    // one past the last handle.
    for (unsigned bad : {0u, 2u, 11u}) { // 2 was never handed out
        EXPECT_EQ(putField(bad, nullptr, field, 1), 0);
        EXPECT_EQ(getField(bad, nullptr), nullptr);
        remField(bad, field);
        EXPECT_EQ(fieldGetType(field), textFieldType);

        // Cleared in each round so that the count of 2 below covers just countField and
        // mapToAllField.
        boxes.clear();
        EXPECT_EQ(countField(bad), 0);
        EXPECT_EQ(boxes.last().text, "interner Fehler in Modul FIELDSTO an Zeile 1");
        EXPECT_EQ(mapToAllField(
                      bad, nullptr, [](Field*, QWidget*, void*) { return 0; }, nullptr, nullptr),
                  -1);
        EXPECT_EQ(boxes.last().text, "interner Fehler in Modul FIELDSTO an Zeile 2");
        EXPECT_EQ(boxes.shown().size(), 2u);
    }
    resetFieldStore(11); // does nothing
    fieldDestroy(field);
}

TEST_F(FieldStoreTest, NewFieldTakesTheFirstEmptySlot) {
    Field* one = newField(1);
    ASSERT_EQ(putField(store, nullptr, one, 1), 1);
    Field* two = newField(2);
    ASSERT_EQ(putField(store, nullptr, two, 1), 1);
    Field* three = newField(3);
    ASSERT_EQ(putField(store, nullptr, three, 1), 1);
    // Leaves a gap between one and three. The next field has to land in that gap and not behind
    // three, which the visiting order shows.
    remField(store, two);
    EXPECT_EQ(fieldGetType(two), freeFieldType);
    Field* fresh = newField(4);
    ASSERT_EQ(putField(store, nullptr, fresh, 1), 1);
    EXPECT_EQ(visitOrder(), (std::vector<Field*>{one, fresh, three}));
    EXPECT_EQ(countField(store), 3);
}

TEST_F(FieldStoreTest, TraversalStopsAtTheFirstNonzeroResult) {
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(putField(store, nullptr, newField(static_cast<std::int16_t>(i)), 1), 1);
    int visits = 0;
    EXPECT_EQ(
        mapToAllField(
            store, nullptr,
            [](Field*, QWidget*, void* data) -> int { return ++*static_cast<int*>(data) == 2; },
            nullptr, &visits),
        -1);
    EXPECT_EQ(visits, 2);

    // Fields that fail the filter go to `otherwise`, or are passed over.
    struct Tally {
        int passed = 0, failed = 0;
    } tally;
    // The left edges are 0 to 3, so 0 and 1 pass and 2 and 3 fail.
    auto leftBelow2 = [](Field* f, QWidget*, void*) { return fieldGetRect(f).left < 2 ? 1 : 0; };
    EXPECT_EQ(mapToAllField(
                  store, leftBelow2,
                  [](Field*, QWidget*, void* d) { return ++static_cast<Tally*>(d)->passed, 0; },
                  [](Field*, QWidget*, void* d) { return ++static_cast<Tally*>(d)->failed, 0; },
                  &tally),
              0);
    EXPECT_EQ(tally.passed, 2);
    EXPECT_EQ(tally.failed, 2);
    // The tally is not reset: passed grows from 2 to 4, while the two failing fields are skipped
    // without ending the walk.
    EXPECT_EQ(mapToAllField(
                  store, leftBelow2,
                  [](Field*, QWidget*, void* d) { return ++static_cast<Tally*>(d)->passed, 0; },
                  nullptr, &tally),
              0);
    EXPECT_EQ(tally.passed, 4);
}

TEST_F(FieldStoreTest, StoreHolds132Fields) {
    for (unsigned i = 0; i < fieldStoreSlots; ++i)
        ASSERT_EQ(putField(store, nullptr, newField(), 1), 1);
    // The pool holds 256 fields, more than the 132 slots, so this field can still be made and the
    // refusal comes from the store.
    Field* extra = newField();
    EXPECT_EQ(putField(store, nullptr, extra, 1), 0);
    EXPECT_EQ(fieldGetType(extra), textFieldType); // left with the caller
    EXPECT_EQ(countField(store), 132);
    fieldDestroy(extra);
}

TEST_F(FieldStoreTest, StoreOwnsTheWindowsOfItsFields) {
    // A QPointer turns null when its widget is deleted, so the deletion can be checked without
    // touching freed memory.
    QPointer<QWidget> shown = new QWidget;
    QPointer<QWidget> hidden = new QWidget;
    Field* a = newField(1);
    // A last argument of 0 shows the window; the 1 used for the second field leaves it hidden.
    ASSERT_EQ(putField(store, shown, a, 0), 1);
    Field* b = newField(2);
    ASSERT_EQ(putField(store, hidden, b, 1), 1);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());

    EXPECT_EQ(getField(store, shown), a);
    EXPECT_EQ(getField(store, hidden), b);
    EXPECT_EQ(getField(store, nullptr), nullptr);
    auto stranger = std::make_unique<QWidget>();
    EXPECT_EQ(getField(store, stranger.get()), nullptr);
    remWindow(store, stranger.get()); // not the store's: left alone
    EXPECT_EQ(countField(store), 2);

    // Removal works from either end: remField takes the window along with the field, and remWindow
    // takes the field along with the window.
    remField(store, a);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(fieldGetType(a), freeFieldType);
    remWindow(store, hidden);
    EXPECT_TRUE(hidden.isNull());
    EXPECT_EQ(fieldGetType(b), freeFieldType);
    EXPECT_EQ(countField(store), 0);
}

TEST_F(FieldStoreTest, WindowsThatHaveGoneAreNeverTouched) {
    auto* mainWindow = new QWidget;
    std::vector<Field*> fields;
    for (int i = 0; i < 3; ++i) {
        fields.push_back(newField(static_cast<std::int16_t>(i)));
        ASSERT_EQ(putField(store, new QWidget(mainWindow), fields.back(), 1), 1);
    }
    // Qt deletes child widgets with their parent, so these windows vanish without a call to the
    // store.
    delete mainWindow; // takes the field windows with it

    std::vector<QWidget*> windows;
    mapToAllField(
        store, nullptr,
        [](Field*, QWidget* w, void* d) {
            static_cast<std::vector<QWidget*>*>(d)->push_back(w);
            return 0;
        },
        nullptr, &windows);
    // The three fields are still visited, each with a null window in place of a dangling pointer.
    EXPECT_EQ(windows, (std::vector<QWidget*>(3, nullptr)));

    resetFieldStore(store); // only frees the fields
    for (Field* field : fields)
        EXPECT_EQ(fieldGetType(field), freeFieldType);
    EXPECT_EQ(countField(store), 0);
}

TEST_F(FieldStoreTest, DestroyingAStoreEmptiesItAndFreesIt) {
    QPointer<QWidget> window = new QWidget;
    Field* field = newField();
    ASSERT_EQ(putField(store, window, field, 1), 1);
    destroyFieldStore(store);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(fieldGetType(field), freeFieldType);
    // The freed handle is the lowest one again, so it is the next to be handed out.
    EXPECT_EQ(makeFieldStore(), store);
}

// Runs without the fixture and so sets up and releases the pool itself. A new DirPar takes over
// the rectangle of the starting field and makes that field the current one, with no field found
// yet and a distance of 0.
TEST(DirPar, StartsFromTheStartingField) {
    ASSERT_EQ(fieldInitMem(), 0);
    Field* start = mkField(textFieldType);
    textFieldBuild(start, {10, 20, 30, 40}, {}, 0);
    const DirPar par(501, start);
    EXPECT_EQ(par.direction, 501u);
    EXPECT_EQ(par.window, nullptr);
    EXPECT_EQ(par.rect, (Rect{10, 20, 30, 40}));
    EXPECT_EQ(par.distance, 0);
    EXPECT_EQ(par.current, start);
    EXPECT_EQ(par.found, nullptr);
    fieldDeleteMem();
}
