// The compose dialog's change mode on a form read from a compressed file:
// its pictures hold their DIBs as those of a portable file do, so a page
// whose format changes has its picture fitted to the new size.
#include "compose_support.h"

#include <gtest/gtest.h>

#include "formular_compose.h"
#include "units.h"

using namespace zorvan;

namespace {

class ComposeCompressed : public ComposeFixture {
protected:
    void SetUp() override {
        ComposeFixture::SetUp();
        previous = platform::installDialogSeam(&seam);
    }
    void TearDown() override {
        platform::installDialogSeam(previous);
        ComposeFixture::TearDown();
    }
    int pixels(int twips) const { return twips * window.logicalDpiY() / 1440; }

    platform::QtDialogSeam seam;
    platform::DialogSeam* previous = nullptr;
};

} // namespace

TEST_F(ComposeCompressed, ChangingAPagesFormatFitsItsPictureAgain) {
    for (int i = 0; i < 3; ++i)
        theForm.page(i).paper = NamedParameter(Unit::cm, 210, 295, "DINA4");
    addImage(0, "im8.bmp");
    addImage(1, "im1.bmp");
    addImage(2, "im24.bmp");
    ASSERT_EQ(save(dir.file("f.fpz")), 0);
    theForm.clear();
    ASSERT_EQ(load(dir.file("f.fpz")), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(theForm.page(i)(), nullptr);
        EXPECT_TRUE(theForm.page(i)()->complete());
    }
    const Image* second = theForm.page(1)();
    const DeviceBitmap* before = second->getBitmap();
    whenShown([](ComposeDriver& ui) {
        ui.pickPage(1);
        ui.type(kHeightField, "25");
        ui.click(platform::filepart::ok);
    });
    ASSERT_EQ(newDialog(theForm, &window, 0), 1);
    // The file keeps no format names: the size alone is the page's.
    EXPECT_EQ(theForm.page(1).paper.width, 210);
    EXPECT_EQ(theForm.page(1).paper.height, 250);
    EXPECT_EQ(theForm.page(1)(), second);
    EXPECT_NE(second->getBitmap(), before);
    EXPECT_EQ(second->getBitmap()->desc.bmHeight, pixels(mm2twip(250)));
    EXPECT_TRUE(boxes.shown().empty());
}
