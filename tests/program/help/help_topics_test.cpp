// The help context's rules without windows: the lookup in the two tables,
// the internal errors of a missing context, and the popup menus' contexts.
#include <gtest/gtest.h>

#include <set>

#include "help_topics.h"
#include "menu_commands.h"
#include "scripted_messages.h"

using namespace zorvan;

using platform::BoxIcon;

namespace {

class HelpContext : public ::testing::Test {
protected:
    void SetUp() override { helpEnterMenu(0); }

    platform::ScriptedMessages boxes;
};

struct Lookup {
    unsigned short context;
    std::uint32_t topic;
};

} // namespace

TEST_F(HelpContext, MenuEntriesAndPopupsGiveTheirTopics) {
    const Lookup cases[] = {
        {kCmdPrint, 26},         // F1 on "Dr&ucken ..."
        {kContextDataPopup, 19}, // F1 on the popup "&Daten"
        {kCmdHelpContents, 2},   // "&Inhalt" and the accelerator F1
        {kCmdGridOn, 43},        // both grid entries share one topic
        {kCmdGridOff, 43},       //
        {kContextFilePopup, 6},  //
        {kContextHelpPopup, 44}, //
        {kCmdZoom150, 65},       // every entry of "&Ansicht" and the popup: its page
        {kCmdZoomPageWidth, 65}, //
        {kContextViewPopup, 65}, //
        {kCmdScrollDown, 0},     // a command without a row: nothing
        {1014, 0},               // a dialog's context is no menu entry
    };
    for (const Lookup& c : cases) {
        helpEnterMenu(c.context);
        EXPECT_EQ(menuHelpTopic(), c.topic) << "context " << c.context;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(HelpContext, DialogsGiveTheirTopics) {
    const Lookup cases[] = {
        {kCmdFormOpen, 17},    // the form open dialog
        {kCmdFormNew, 15},     // compose-form dialog, new form
        {kCmdFormChange, 18},  // compose-form dialog, changing the form
        {106, 51},             // printer setup, opened from the print dialog
        {1010, 54},            // the directories dialog's choosers
        {1013, 57},            //
        {1014, 0},             // the measures file's chooser has no topic
        {kCmdHelpContents, 0}, // a menu command is no dialog
    };
    for (const Lookup& c : cases) {
        helpEnterMenu(c.context);
        EXPECT_EQ(dialogHelpTopic(), c.topic) << "context " << c.context;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(HelpContext, NoContextIsAnInternalErrorOfItsOwnPlace) {
    EXPECT_EQ(menuHelpTopic(), 0u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul HELP an Zeile 127");
    EXPECT_EQ(boxes.last().icon, BoxIcon::Stop);

    // The dialog's check comes first; the lookup's is not shown as well.
    boxes.clear();
    EXPECT_EQ(dialogHelpTopic(), 0u);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul HELP an Zeile 102");
}

TEST_F(HelpContext, APopupIsKnownByItsFirstEntry) {
    struct Popup {
        int firstEntry;
        unsigned short context;
    };
    const Popup cases[] = {
        {kCmdFormNew, kContextFormsPopup},
        {kCmdDataNew, kContextDataPopup},
        {kCmdUndo, kContextEditPopup},
        {kCmdHelpContents, kContextHelpPopup},
        {kCmdZoom50, kContextViewPopup},
        {kPopupEntry, kContextFilePopup},
        {kCmdGridOn, 0}, // the grid popup
        {0, 0},          // a separator first
    };
    for (const Popup& c : cases)
        EXPECT_EQ(popupHelpContext(c.firstEntry), c.context) << "first entry " << c.firstEntry;
}

TEST_F(HelpContext, TablesEndWithTheirEndRowAndNameEachContextOnce) {
    for (const HelpRow* table : {menuHelpTable, dialogHelpTable}) {
        std::set<unsigned short> contexts;
        const HelpRow* row = table;
        for (; row->context != 0; ++row) {
            EXPECT_TRUE(contexts.insert(row->context).second) << "context " << row->context;
            EXPECT_NE(row->topic, 0u);
        }
        EXPECT_EQ(row->topic, 0u);
    }
}
