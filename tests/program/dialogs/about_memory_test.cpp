// The about box's figures: free memory from /proc/meminfo and the share of
// the process's file descriptors still free.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <vector>

#include "about_memory.h"
#include "text_format.h"

using namespace zorvan;

namespace {

// The head of /proc/meminfo of a Debian 12 machine (kernel 6.1).
constexpr std::string_view kMeminfo = "MemTotal:       24683536 kB\n"
                                      "MemFree:        18150004 kB\n"
                                      "MemAvailable:   22570684 kB\n"
                                      "Buffers:           13160 kB\n"
                                      "Cached:          4508448 kB\n"
                                      "SwapCached:            0 kB\n"
                                      "Active:          2671272 kB\n";

// The same from a kernel before 3.14, which had no MemAvailable.
constexpr std::string_view kOldMeminfo = "MemTotal:        1017776 kB\n"
                                         "MemFree:          121344 kB\n"
                                         "Buffers:           48572 kB\n"
                                         "Cached:           571288 kB\n";

} // namespace

TEST(AboutFigures, MemoryFromMeminfo) {
    // MemAvailable is preferred and MemFree is the fallback. A key counts only with its colon
    // directly after it, so "MemAvailableX:" is passed over. Figures too large are cut to
    // 2147483647, the largest signed 32-bit number, instead of wrapping round; a value that is no
    // number or not in kB gives no figure.
    struct Case {
        const char* name;
        std::string_view text;
        std::optional<long> expected;
    } cases[] = {
        {"MemAvailable", kMeminfo, 22570684},
        {"MemFree without MemAvailable", kOldMeminfo, 121344},
        {"last line without line feed", "MemTotal: 10 kB\nMemAvailable: 7 kB", 7},
        {"a longer key is another key", "MemAvailableX: 5 kB\nMemFree: 3 kB\n", 3},
        {"beyond 32 bits: the largest %ld", "MemAvailable: 3000000000000 kB\n", 2147483647},
        {"beyond 64 bits", "MemAvailable: 99999999999999999999999 kB\n", 2147483647},
        {"not a number", "MemAvailable: viel kB\n", std::nullopt},
        {"another unit", "MemAvailable: 12 MB\n", std::nullopt},
        {"neither key", "MemTotal: 10 kB\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(memoryAvailableKb(c.text), c.expected);
    }
    // Reading the optional without a test is allowed here because kMeminfo holds a MemAvailable
    // line.
    EXPECT_EQ(platform::formatText("%ld KB frei", {*memoryAvailableKb(kMeminfo)}, 63),
              "22570684 KB frei");
}

TEST(AboutFigures, MemoryOfThisSystem) {
    // The figure lies between nothing and all the memory there is.
    EXPECT_GT(freeMemoryKb(), 0);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Dividing before multiplying keeps the product small enough for a 32-bit long. It loses less
    // than 1024 pages: 2000000 pages of 4096 bytes give 1953 x 4096 = 7999488 kB instead of
    // 8000000.
    EXPECT_LE(freeMemoryKb(), pages / 1024 * pageSize);
}

TEST(AboutFigures, FreePercent) {
    // The share is rounded down: 20 of 1024 leaves 1004, or 98.05 percent, shown as 98. Use beyond
    // the limit and a limit of 0 give 0, a negative use gives 100. In the last case the free count
    // times 100 no longer fits in 32 bits.
    struct Case {
        long used, limit;
        int expected;
    } cases[] = {
        {0, 1024, 100}, {20, 1024, 98}, {1023, 1024, 0}, {1024, 1024, 0},    {2000, 1024, 0},
        {5, 0, 0},      {-3, 100, 100}, {1, 3, 66},      {10, 1L << 30, 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(freePercent(c.used, c.limit), c.expected) << c.used << " of " << c.limit;
    // The doubled percent sign in the pattern prints as one.
    EXPECT_EQ(platform::formatText("%d%% frei", {freePercent(20, 1024)}, 63), "98% frei");
}

TEST(AboutFigures, ResourcesFollowTheDescriptorsThisProcessHolds) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary process may raise the
    // soft one again afterwards. With 200 slots the 40 descriptors below make a clear 20 percent;
    // with 1024 they would be less than 4.
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &small), 0);

    const int before = freeSystemResources();
    std::vector<int> taken;
    for (int i = 0; i < 40; ++i) {
        // Each successful dup takes one more slot. A failed one is not noted, so the close loop
        // never sees -1, and the size check below reports it.
        const int fd = dup(STDERR_FILENO);
        if (fd >= 0)
            taken.push_back(fd);
    }
    const int during = freeSystemResources();
    for (const int fd : taken)
        close(fd);
    const int after = freeSystemResources();
    // Put back before the checks that follow: a failed ASSERT leaves the test at once and would
    // keep later tests at 200 descriptors.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    ASSERT_EQ(taken.size(), 40u);
    EXPECT_GT(before, 0);
    EXPECT_LE(before, 100);
    // 40 of 200 slots are 20 percent, give or take the rounding.
    EXPECT_GE(before - during, 19);
    EXPECT_LE(before - during, 21);
    // An equal figure also means that asking for it leaves no descriptor open.
    EXPECT_EQ(after, before);
}
