// A page image: the scanned picture of a paper page, shown behind the fields.
// It holds up to three forms at once: the packed DIB as read from a bitmap
// file or a portable form file, the device bitmap adapted to the page and the
// screen, and the memory device context the main window copies it from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "device.h"
#include "dib_layout.h"
#include "progress.h"

namespace zorvan {

// The "Info" box for an operation a class of image does not have.
void notThere(const char* name);

// A logical palette (LOGPALETTE): version 0x0300 and the entries.
struct LogPalette {
    std::uint16_t palVersion = 0x0300;
    std::vector<PaletteEntry> entries;
};

// Largest memory block the image code asks for: what the DIB's signed 32-bit
// sizes can address. A picture needs what it needs (a 14000 x 19800 grey scan
// takes 277 MB); a larger request fails like a failed allocation
// (kMsgOutOfMemory). Damaged sizes claim nothing: a DIB must fit its file,
// and the decoders stop at the end of theirs.
constexpr std::uint32_t kLargestBlock = 0x7FFFFFFFu;

// The result of readImage when it failed and has already told the user why:
// its caller adds no message of its own.
constexpr int kReadFailedReported = -2;

class Image {
public:
    Image() = default;
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    virtual int readHeader(const char* header);
    virtual int getWidth();
    virtual int getHeight();
    virtual int getHRes();
    virtual int getVRes();
    virtual int readImage(const int file, Progress& meter);

    // Opens a picture file and recognises it by its first bytes; a BMImage,
    // PCXImage or, for PNG, JPEG, TIFF and PDF files, a ScanImage (scanimage.h)
    // with its header read, owned by the caller, or null.
    static Image* processHeader(const char* path);

    int makeNumColors();
    std::unique_ptr<LogPalette> getLogPalette();
    void makePalette();
    std::unique_ptr<DeviceBitmap> makeBitmap(const Device& device);
    int setHRes(int dpi);
    int setVRes(int dpi);
    int complete() const { return dib != nullptr ? 1 : 0; }
    int ddbOnly() const { return dib == nullptr && hbitmap != nullptr ? 1 : 0; }
    const MemoryContext* getHdc() const { return hdc.get(); }
    const Palette* getHpal() const { return hpal.get(); }

    // Image records of form files.
    long dibSize(const BitmapInfoHeader* header = nullptr);
    int writeDib(const int file, Progress& meter);
    int readDib(const int file, Progress& meter);
    int writeDdb(const int file, Progress& meter);
    int readDdb(const int file, Progress& meter);
    static int writeHuge(const int file, const std::uint8_t* block, std::uint32_t size,
                         Progress& meter);

    // Adaptation to a page of `width` x `height` twips on `device`, and the
    // memory context of an image that holds only its device bitmap.
    int mkMemHdc(const Device& device, int width, int height, Progress& meter);
    int mkMemHdc(const Device& device);

    // The packed DIB and its size in bytes, or null.
    const std::uint8_t* dibBytes() const { return dib.get(); }
    std::uint32_t dibByteCount() const { return dibBytes_; }
    // Takes `block` of `size` bytes as the image's DIB.
    void setDib(ImageBlock block, std::uint32_t size);
    const DeviceBitmap* getBitmap() const { return hbitmap.get(); }
    unsigned short getNumColorsHeld() const { return numColors; }

protected:
    void releaseDib();

    ImageBlock dib;
    std::unique_ptr<Palette> hpal;
    std::unique_ptr<DeviceBitmap> hbitmap;
    std::unique_ptr<MemoryContext> hdc;
    unsigned short numColors = 0;

private:
    std::uint32_t dibBytes_ = 0;
};

class BMImage : public Image {
public:
    static constexpr std::size_t headerSize() { return 14; }

    int readHeader(const char* header) override;
    int getWidth() override;
    int getHeight() override;
    int getHRes() override;
    int getVRes() override;
    int readImage(const int file, Progress& meter) override;

    // The 14-byte file header.
    struct FileHeader {
        std::uint16_t bfType = 0;
        std::uint32_t bfSize = 0;
        std::uint16_t bfReserved1 = 0;
        std::uint16_t bfReserved2 = 0;
        std::uint32_t bfOffBits = 0;
    };
    const FileHeader& getFileHeader() const { return fileHeader; }
    const BitmapInfoHeader& getInfoHeader() const { return infoHeader; }

private:
    FileHeader fileHeader;
    BitmapInfoHeader infoHeader;
};

class PCXImage : public Image {
public:
    static constexpr std::size_t headerSize() { return 128; }

    int readHeader(const char* header) override;
    int getWidth() override;
    int getHeight() override;
    int getHRes() override;
    int getVRes() override;
    // Not the virtual slot: PCX pixels are not read.
    int readImage(const int file);
    using Image::readImage;

private:
    std::uint8_t header[128] = {};
};

// Adaptation helpers.
int adaptBits(const std::uint8_t* source, const std::uint8_t* adapted, ImageBlock& bits,
              Progress& meter);
void reduceRatio(std::int32_t a, std::int32_t b, std::uint16_t& ra, std::uint16_t& rb);
// Whether 1-bit pictures made smaller may gather each destination byte's
// pixels in one instruction where the processor has it (the default); the
// tests check the other way too.
void allowOneBitGather(bool allowed);
int get1Pixel(unsigned char byte, int x);
unsigned char put1Pixel(unsigned char value, int x);
int get4Pixel(unsigned char byte, int x);
unsigned char put4Pixel(unsigned char value, int x);

} // namespace zorvan
