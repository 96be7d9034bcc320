// The default printer's setup at start-up, against the printing system:
// with no printer at all (a scheduler that is not there), and with the
// private scheduler of tools/cups_print_test.sh, whose PDF queue is the
// default (ZV_CUPS_QUEUE names it; without it those tests are skipped).
// Each test runs in a process of its own: the printing library keeps the
// scheduler it first talked to.
#include <gtest/gtest.h>

#include <QWidget>
#include <array>
#include <cstdlib>

#include "default_printer.h"
#include "formdia.h"
#include "formular.h"
#include "scripted_messages.h"
#include "temp_dir.h"

using namespace zorvan;

using namespace platform;

TEST(DefaultPrinterNone, NoPrinterGivesAZeroSetupQuietly) {
    TempDir dir;
    ::setenv("CUPS_SERVER", dir.file("no-scheduler.sock").c_str(), 1);
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    ScriptedMessages boxes;
    QWidget main;
    DevMode some;
    some.dmCopies = 3; // anything but zero bytes
    dialogState().defaultDevMode = some;
    dialogState().fileDialogRecord.filterIndex = 5;

    const DefaultPrinter printer = defaultPrinter();
    EXPECT_EQ(printer.name, "");
    EXPECT_FALSE(printer.setup);

    initDialog(&main);
    EXPECT_EQ(dialogState().defaultDevMode.get().toBytes(),
              (std::array<std::uint8_t, kDevModeSize>{}));
    EXPECT_TRUE(boxes.shown().empty());
    // The file-dialog record as every dialog first finds it.
    EXPECT_EQ(dialogState().fileDialogRecord.owner, &main);
    EXPECT_EQ(dialogState().fileDialogRecord.filterIndex, 1u);
    EXPECT_TRUE(dialogState().fileDialogRecord.filters.empty());
    EXPECT_EQ(dialogState().fileDialogRecord.file, "");
    EXPECT_EQ(dialogState().fileDialogRecord.initialDir, "");
    EXPECT_EQ(dialogState().fileDialogRecord.title, "");
    EXPECT_EQ(dialogState().fileDialogRecord.defaultExtension, "");
    EXPECT_EQ(dialogState().fileDialogRecord.flags, 0u);
}

TEST(DefaultPrinterCups, TheDefaultQueueGivesItsSetup) {
    const char* queue = std::getenv("ZV_CUPS_QUEUE");
    if (!queue)
        GTEST_SKIP() << "needs the private scheduler of tools/cups_print_test.sh";
    ScriptedMessages boxes;
    QWidget main;

    const DefaultPrinter printer = defaultPrinter();
    EXPECT_EQ(printer.name, queue);
    ASSERT_TRUE(printer.setup);
    EXPECT_EQ(printer.setup->deviceName(), queue);
    EXPECT_EQ(printer.setup->dmSize, kDevModeSize);
    EXPECT_EQ(printer.setup->dmSpecVersion, kDevModeSpecVersion);
    EXPECT_TRUE(printer.setup->dmFields & DM_PAPERSIZE);
    EXPECT_EQ(printer.setup->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(printer.setup->dmCopies, 1);
    // The cups-pdf queue's own default paper.
    EXPECT_TRUE(printer.setup->dmPaperSize == DMPAPER_A4 ||
                printer.setup->dmPaperSize == DMPAPER_LETTER)
        << printer.setup->dmPaperSize;

    initDialog(&main);
    EXPECT_EQ(dialogState().defaultDevMode, *printer.setup);
    EXPECT_TRUE(boxes.shown().empty());
}
