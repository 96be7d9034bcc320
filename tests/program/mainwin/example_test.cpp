// The shipped example: zorvan opens antrag.fpo with antrag.dat and shows the
// scanned page at true size, the typed data in their fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"
#include "formwin.h"
#include "scripted_messages.h"
#include "temp_dir.h"

using namespace zorvan;

namespace {

// The left- and rightmost dark pixels in rows `top` to `bottom`.
std::pair<int, int> darkSpan(const QImage& image, int top, int bottom) {
    int left = image.width();
    int right = -1;
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

int firstFieldText(Field* field, QWidget*, void* data) {
    *static_cast<std::string*>(data) = asTextField(field)->text ? asTextField(field)->text : "";
    return 1; // the first one is enough
}

} // namespace

TEST(Example, OpensAtTrueSizeWithItsData) {
    TempDir config;
    const std::string examples = std::string(ZV_SOURCE_DIR) + "/examples";
    config.writeText("Zorvan.ini", "[Zorvan]\nFormulare=" + examples + "\nDaten=" + examples +
                                       "\nMa\xdf"
                                       "e=" +
                                       examples + "/beispiel.par\n");
    config.useAsConfigHome();
    platform::ScriptedMessages boxes;

    FormWindow window({"antrag.fpo", "antrag.dat"}, "/opt/zorvan/zorvan");
    window.resize(900, 1300);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.last().text;
    EXPECT_EQ(theForm.getName(), examples + "/antrag.fpo");
    EXPECT_TRUE(window.windowTitle().startsWith("Zorvan Seite 1 - antrag.fpo antrag.dat"));

    std::string text;
    mapToAllField(theForm.store(0), nullptr, firstFieldText, nullptr, &text);
    EXPECT_EQ(text, "Meier");

    // The ruler of the scan lies 260 mm down the page, ten centimetres from
    // its first tick to its last: 378 pixels on a screen of 96 dpi.
    ASSERT_EQ(window.pageArea()->logicalDpiY(), 96);
    const QImage shot = window.pageArea()->grab().toImage();
    const int rulerRow = (14740 - window.verticalBar()->value()) / 15;
    const auto [left, right] = darkSpan(shot, rulerRow - 9, rulerRow + 9);
    EXPECT_NEAR(left, 76, 2); // 20 mm in
    EXPECT_NEAR(right - left, 378, 2);
    window.close();
}
