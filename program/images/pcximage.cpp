// PCX files: recognised by their header; their pixels are not read.
#include <cstring>

#include "bytes_le.h"
#include "image.h"

namespace zorvan {

int PCXImage::readHeader(const char* bytes) {
    releaseDib();
    // The caller must supply as many bytes as header holds; the getters below work from this copy.
    std::memcpy(header, bytes, sizeof header);
    if (header[0] != 10)
        return -1;
    // Bits per plane times planes: 8 * 3 gives 24.
    const int bits = header[65] * header[3];
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 ? 0 : -1;
}

int PCXImage::getWidth() {
    // Both edges belong to the picture, so 0 to 639 is 640 wide.
    return loadLe16(header + 8) - loadLe16(header + 4) + 1;
}
int PCXImage::getHeight() {
    return loadLe16(header + 10) - loadLe16(header + 6) + 1;
}
int PCXImage::getHRes() {
    return loadLe16(header + 12);
}
int PCXImage::getVRes() {
    return loadLe16(header + 14);
}

int PCXImage::readImage(const int) {
    return -1;
}

} // namespace zorvan
