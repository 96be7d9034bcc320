// Reading and writing open file handles (DOS handles in the original), with
// the short counts the callers compare against.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads up to `count` bytes; fewer only at the end of the file or on error.
std::size_t readBytes(int file, void* buffer, std::size_t count);
// Writes `count` bytes; fewer on error (a full disk).
std::size_t writeBytes(int file, const void* buffer, std::size_t count);
// Bytes from the current position to the end of a regular file; -1 when
// that cannot be told (then only the read itself finds a short file).
std::int64_t bytesLeft(int file);
// The current position, or -1.
std::int64_t filePosition(int file);
bool seekTo(int file, std::int64_t position);
