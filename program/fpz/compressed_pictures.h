// The picture records of a compressed form file, for the pictures of all
// its pages at once: compressed in parallel before they are written, read
// one after the other and decoded in parallel. Plain C++ over page images.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image.h"
#include "image_memory.h"
#include "progress.h"

namespace zorvan {

// 1 if `name` ends, from its last ".", in ".FPZ" (any case): the compressed
// form file; 0 otherwise, also when the name has no ".".
int isCompressedName(const std::string& name);

// Writes one picture record for each image of `images` (page order; a null
// entry writes nothing) at the file's position. The DIB header of each image
// gets its biSizeImage as the portable writer sets it. 0; -1 when a write
// failed, memory ran out or an image has no DIB; 1 when the user cancelled.
int writeCompressedPictures(int file, std::span<Image* const> images, Progress& meter);

// A picture record as read.
struct ReadPicture {
    enum class State {
        Read,      // `dib` holds the DIB record of `size` bytes
        Damaged,   // the record's lengths or head are damaged, or the file ends in it
        BadStream, // its stream does not decode
        NoMemory,  // no memory for the DIB (`size` bytes) or for decoding it
        Cancelled, // the user stopped the reading
        Skipped,   // behind a damaged or cancelled record: its place is unknown
    };
    State state = State::Skipped;
    ImageBlock dib;
    std::uint32_t size = 0;
};

// Reads `count` picture records from the file's position: every record
// first, then their rows decoded in parallel.
std::vector<ReadPicture> readCompressedPictures(int file, int count, Progress& meter);

} // namespace zorvan
