// The scripted message seam of the tests: boxes recorded and answered in
// order, and a clean failure for a box that never came.
#include <gtest/gtest.h>

#include <stdexcept>

#include "scripted_messages.h"

using platform::MessageBoxRequest;
using platform::ScriptedMessages;

TEST(ScriptedMessages, RecordsBoxesAndAnswersFromTheScript) {
    ScriptedMessages boxes;
    boxes.answer(platform::IDNO);
    MessageBoxRequest request;
    request.text = "erste";
    request.buttons = platform::BoxButtons::YesNo;
    EXPECT_EQ(platform::messageSeam().showMessageBox(request), platform::IDNO);
    request.text = "zweite";
    request.buttons = platform::BoxButtons::Ok;
    EXPECT_EQ(platform::messageSeam().showMessageBox(request), platform::IDOK);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.last().text, "zweite");
}

TEST(ScriptedMessages, AskingForTheLastBoxWhenNoneCameFailsCleanly) {
    ScriptedMessages boxes;
    EXPECT_THROW(boxes.last(), std::logic_error);
    MessageBoxRequest request;
    platform::messageSeam().showMessageBox(request);
    boxes.clear();
    EXPECT_THROW(boxes.last(), std::logic_error);
}
