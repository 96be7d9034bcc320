// The two figures of the about box: the memory programs can still get, and
// the share of this process's descriptor table that is still free, the
// fixed table every open file, pipe, socket and display connection takes a
// slot of, as every window and font once took a piece of the system's
// resource heaps.
#pragma once

#include <optional>
#include <string_view>

namespace zorvan {

// KB that programs can still get, read from the text of /proc/meminfo:
// MemAvailable, or MemFree from kernels that lack it; nothing when neither
// is there. Capped at the largest 32-bit number, as "%ld" shows it.
std::optional<long> memoryAvailableKb(std::string_view meminfo);

// GetFreeSpace in KB: memoryAvailableKb of this system; 0 when unknown.
long freeMemoryKb();

// Percent of `limit` slots free with `used` taken, cut towards zero; 0 when
// there is no room at all.
int freePercent(long used, long limit);

// GetFreeSystemResources: percent of this process's file descriptors (its
// soft RLIMIT_NOFILE) not in use.
int freeSystemResources();

} // namespace zorvan
