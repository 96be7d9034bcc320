// A meter whose window cannot be made (no widget application runs here)
// stops the work at its first step, as if the user had cancelled.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "meter.h"

using namespace zorvan;

TEST(Meter, WithoutAWindowTheWorkStopsAtItsFirstStep) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    Meter meter("Bitmap lesen", 3);
    EXPECT_EQ(meter.window(), nullptr);
    meter.setup("x", 2);
    EXPECT_EQ(meter.step(), 0);
    EXPECT_EQ(meter.step(), 0);
}
