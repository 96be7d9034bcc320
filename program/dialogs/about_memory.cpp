/*
 * Supplies the two figures the about box shows: free memory in KB, parsed from the meminfo text,
 * and the percentage of this process's descriptor slots still unused. Both are read afresh on each
 * call, and a figure that cannot be read becomes 0 instead of an error.
 */
#include "about_memory.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>

namespace zorvan {

namespace {

constexpr long kLargestKb = std::numeric_limits<std::int32_t>::max();

// The number of a line "Key:   12345 kB" of the meminfo text.
std::optional<long> meminfoValue(std::string_view meminfo, std::string_view key) {
    std::size_t at = 0;
    while (at < meminfo.size()) {
        std::size_t end = meminfo.find('\n', at);
        if (end == std::string_view::npos)
            end = meminfo.size();
        std::string_view line = meminfo.substr(at, end - at);
        at = end + 1;
        // The colon check stops a key from matching a longer name that begins with it; the size
        // check makes that index valid.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key ||
            line[key.size()] != ':')
            continue;
        line.remove_prefix(key.size() + 1);
        // A line of blanks gives npos, which the minimum cuts to the line's length; the empty rest
        // then fails to parse.
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        unsigned long long value = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (error == std::errc::result_out_of_range)
            return kLargestKb;
        // The first line with the key decides: after "12345" exactly " kB" must remain, or there
        // is no value.
        if (error != std::errc() || std::string_view(rest, line.data() + line.size()) != " kB")
            return std::nullopt;
        return static_cast<long>(std::min<unsigned long long>(value, kLargestKb));
    }
    return std::nullopt;
}

// Descriptors open in this process: the entries of /proc/self/fd less the
// one that reads it; without /proc, the descriptors below `limit` that are
// open.
long openDescriptors(long limit) {
    std::error_code error;
    std::filesystem::directory_iterator entries("/proc/self/fd", error);
    if (!error) {
        long count = 0;
        for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
            if (error)
                break;
            ++count;
        }
        // A listing that broke off is discarded, and the count starts again below.
        if (!error)
            return std::max(0L, count - 1);
    }
    long count = 0;
    // Only EBADF means closed, so other errors count as open. The cap bounds the number of calls
    // when the limit is huge.
    for (long fd = 0; fd < std::min(limit, 65536L); ++fd)
        if (fcntl(static_cast<int>(fd), F_GETFD) != -1 || errno != EBADF)
            ++count;
    return count;
}

} // namespace

std::optional<long> memoryAvailableKb(std::string_view meminfo) {
    // MemFree also steps in when the MemAvailable line is there but malformed.
    if (const std::optional<long> available = meminfoValue(meminfo, "MemAvailable"))
        return available;
    return meminfoValue(meminfo, "MemFree");
}

long freeMemoryKb() {
    std::ifstream file("/proc/meminfo");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    return memoryAvailableKb(text).value_or(0);
}

int freePercent(long used, long limit) {
    if (limit <= 0 || used >= limit)
        return 0;
    // Rounds down: 10 of 1024 used gives 99, and 1023 used gives 0 although one slot is left. A
    // negative count is taken as 0.
    return static_cast<int>((limit - std::max(0L, used)) * 100 / limit);
}

int freeSystemResources() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    // No limit of its own: the kernel's ceiling for one process still holds.
    const long slots = limit.rlim_cur == RLIM_INFINITY
                           ? 1L << 20
                           : static_cast<long>(std::min<rlim_t>(limit.rlim_cur, 1L << 30));
    // The same slot count bounds the fallback scan and serves as the whole for the percentage.
    return freePercent(openDescriptors(slots), slots);
}

} // namespace zorvan
