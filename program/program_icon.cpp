/*
 * Builds one QIcon from six embedded PNG pictures by decoding each into a pixmap and adding it, so
 * that Qt can choose the size that suits the place.
 */
#include "program_icon.h"

#include <QPixmap>
#include <cstddef>

// The PNG pictures, compiled in by the build.
extern const unsigned char zvIcon16[];
extern const std::size_t zvIcon16_size;
extern const unsigned char zvIcon32[];
extern const std::size_t zvIcon32_size;
extern const unsigned char zvIcon48[];
extern const std::size_t zvIcon48_size;
extern const unsigned char zvIcon64[];
extern const std::size_t zvIcon64_size;
extern const unsigned char zvIcon128[];
extern const std::size_t zvIcon128_size;
extern const unsigned char zvIcon256[];
extern const std::size_t zvIcon256_size;

// QPixmap needs a running QGuiApplication, so call this only after the application object exists.
QIcon programIcon() {
    struct Picture {
        const unsigned char* bytes;
        std::size_t size;
    };
    const Picture pictures[] = {
        {zvIcon16, zvIcon16_size}, {zvIcon32, zvIcon32_size},   {zvIcon48, zvIcon48_size},
        {zvIcon64, zvIcon64_size}, {zvIcon128, zvIcon128_size}, {zvIcon256, zvIcon256_size},
    };
    QIcon icon;
    for (const Picture& picture : pictures) {
        QPixmap pixmap;
        // A picture that does not decode is left out and the others still serve; if none decodes,
        // the icon is null.
        if (pixmap.loadFromData(picture.bytes, static_cast<uint>(picture.size), "PNG"))
            icon.addPixmap(pixmap);
    }
    return icon;
}
