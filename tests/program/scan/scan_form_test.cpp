// A form composed from scans (PNG, JPEG, TIFF and a PDF of three pages on
// pages 8 to 10): the page images are the DIBs of the scans, the portable
// form file stores them and reads them back byte for byte, and the form
// prints.
#include "form_fixture.h"

#include <QFileInfo>
#include <QString>

#include "devnames.h"
#include "formular_print.h"
#include "print_support.h"
#include "scanimage.h"

using namespace zorvan;

namespace {

std::string scan(const std::string& name) {
    return std::string(ZV_TEST_DATA_DIR) + "/scans/" + name;
}

class ScanForm : public FormFixture {
protected:
    // Picture `picture` of the scan file `name` as page `page`'s image,
    // adapted to the page on a 96-dpi screen.
    void addScan(int page, const std::string& name, int picture = 0) {
        const std::string path = scan(name);
        std::unique_ptr<Image> image(processPageHeader(path.c_str(), picture));
        ASSERT_NE(image, nullptr) << name;
        const int file = ::open(path.c_str(), O_RDONLY);
        SilentProgress quiet;
        ASSERT_EQ(image->readImage(file, quiet), 0) << name;
        ::close(file);
        ASSERT_EQ(
            image->mkMemHdc(Device(96, 96), theForm.getWidth(page), theForm.getHeight(page), quiet),
            0);
        theForm.page(page).setImage(image.release());
        theForm.page(page).setImageName(name.c_str());
    }

    // The DIBs of the pages, empty for a page without an image.
    static std::vector<std::string> dibs() {
        std::vector<std::string> result;
        for (int i = 0; i < Formular::maxPages; ++i) {
            const Image* image = theForm.page(i)();
            result.push_back(image && image->dibBytes()
                                 ? std::string(reinterpret_cast<const char*>(image->dibBytes()),
                                               image->dibByteCount())
                                 : std::string());
        }
        return result;
    }
};

} // namespace

TEST_F(ScanForm, ScansSaveReadBackAndPrint) {
    addScan(0, "png8grey.png");
    addScan(1, "tiffg4.tif");
    addScan(2, "jpeg24.jpg");
    // The PDF of three pages inserted on page 8 fills pages 8 to 10.
    const std::string pdf = scan("pdf3pages.pdf");
    const int filled = pagesFilled(7, picturePagesOf(pdf.c_str()), Formular::maxPages);
    ASSERT_EQ(filled, 3);
    for (int i = 0; i < filled; ++i)
        addScan(7 + i, "pdf3pages.pdf", i);
    addField(0, 1440, 720, "Name");
    addField(8, 1440, 1440, "Ort");
    const std::vector<std::string> before = dibs();
    const std::vector<int> bits = {8, 1, 24, 0, 0, 0, 0, 8, 8, 1};
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(before[i].empty(), bits[i] == 0) << "page " << i + 1;
        if (bits[i] != 0) {
            const auto* dib = reinterpret_cast<const std::uint8_t*>(before[i].data());
            EXPECT_EQ(BitmapInfoHeader::load(dib).biBitCount, bits[i]) << "page " << i + 1;
        }
    }

    // The form prints: each page with fields is a job of its own, the texts
    // stand on them (the page images are never printed).
    const std::string out = dir.file("out.pdf");
    print(theForm, &pageArea, platform::makeDevNames("PDF", "", out), 1, 1, Formular::maxPages);
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(out)));
    EXPECT_TRUE(findWord(pdfWords(QString::fromStdString(out)), "Name"));
    const QString second = QString::fromStdString(dir.file("out-2.pdf"));
    ASSERT_TRUE(QFileInfo::exists(second));
    EXPECT_TRUE(findWord(pdfWords(second), "Ort"));

    ASSERT_EQ(save(dir.file("scans.fpo")), 0);
    theForm.clear();
    ASSERT_EQ(load(dir.file("scans.fpo")), 0);
    EXPECT_EQ(dibs(), before);
    EXPECT_STREQ(theForm.page(1).getImageName(), "tiffg4.tif");
    EXPECT_STREQ(theForm.page(9).getImageName(), "pdf3pages.pdf");
    for (int i : {0, 1, 2, 7, 8, 9})
        EXPECT_NE(theForm.page(i)()->getBitmap(), nullptr) << "page " << i + 1;
    EXPECT_TRUE(boxes.shown().empty());
}
