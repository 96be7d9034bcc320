#include <gtest/gtest.h>

#include <QPrinter>

#include "devmode.h"
#include "printer_setup.h"

using namespace platform;

TEST(DevMode, SixtyEightBytesInTheWindowsLayout) {
    DevMode d;
    d.setDeviceName("HP LaserJet");
    d.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    d.dmOrientation = DMORIENT_LANDSCAPE;
    d.dmPaperSize = DMPAPER_USER;
    d.dmPaperLength = 2970;
    d.dmPaperWidth = 2100;
    d.dmCopies = -2;
    d.dmTTOption = 3;
    const auto bytes = d.toBytes();
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "HP LaserJet");
    EXPECT_EQ(bytes[32] | bytes[33] << 8, 0x030A); // dmSpecVersion
    EXPECT_EQ(bytes[36], 68);                      // dmSize
    EXPECT_EQ(bytes[40], 0x0F);                    // dmFields
    EXPECT_EQ(bytes[46] | bytes[47] << 8, 256);    // dmPaperSize
    EXPECT_EQ(bytes[48] | bytes[49] << 8, 2970);   // dmPaperLength
    EXPECT_EQ(bytes[50] | bytes[51] << 8, 2100);   // dmPaperWidth
    EXPECT_EQ(bytes[54] | bytes[55] << 8, 0xFFFE); // dmCopies, signed
    EXPECT_EQ(bytes[66], 3);                       // dmTTOption
    EXPECT_EQ(DevMode::fromBytes(bytes), d);

    d.setDeviceName(std::string(40, 'x'));
    EXPECT_EQ(d.deviceName().size(), 31u);
}

TEST(DevMode, MapsToAndFromQtPrinterSettings) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    DevMode d;
    d.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                 DM_COLOR | DM_DUPLEX;
    d.dmOrientation = DMORIENT_LANDSCAPE;
    d.dmPaperSize = DMPAPER_USER;
    d.dmPaperLength = 2970;
    d.dmPaperWidth = 2000;
    d.dmCopies = 2;
    d.dmColor = DMCOLOR_COLOR;
    d.dmDuplex = DMDUP_VERTICAL;
    applyDevMode(printer, d);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), 200.0, 0.05);
    EXPECT_NEAR(mm.height(), 297.0, 0.05);
    EXPECT_EQ(printer.copyCount(), 2);
    EXPECT_EQ(printer.colorMode(), QPrinter::Color);

    const DevMode back = devModeOf(printer);
    EXPECT_EQ(back.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(back.dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(back.dmPaperWidth, 2000);
    EXPECT_EQ(back.dmPaperLength, 2970);
    EXPECT_EQ(back.dmCopies, 2);

    d.dmPaperSize = DMPAPER_A4;
    applyDevMode(printer, d);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(devModeOf(printer).dmPaperSize, DMPAPER_A4);
}
