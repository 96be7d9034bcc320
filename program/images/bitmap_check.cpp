#include "bitmap_check.h"

#include "string_ids.h"
#include "util.h"

BitmapFault checkBitmap(const BitmapInfoHeader& header, std::uint64_t blockBytes, bool checkDepth) {
    if (header.biCompression != 0)
        return BitmapFault::compressed;
    if (header.biHeight < 0)
        return BitmapFault::topDown;
    if (header.biWidth <= 0 || header.biHeight == 0)
        return BitmapFault::noPixels;
    const int bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        if (checkDepth || bits == 0 || bits > 32)
            return BitmapFault::depth;
    }
    // The adaptation steps through a side of the picture with 16-bit
    // reduced sizes: a longer side would map every row or column to one.
    if (header.biWidth > kLongestSide || header.biHeight > kLongestSide)
        return BitmapFault::tooLarge;
    const std::uint64_t needed = dibBytesNeeded(header);
    if (needed > kLargestBlock)
        return BitmapFault::tooLarge;
    if (needed > blockBytes)
        return BitmapFault::doesNotFit;
    return BitmapFault::none;
}

void warnPicture(const char* format, std::initializer_list<FormatArg> args) {
    platform::MessageBoxRequest request;
    request.caption = messageBoxCaption();
    request.text = platform::formatText(format, args, 511);
    request.icon = platform::BoxIcon::Exclamation;
    platform::messageSeam().showMessageBox(request);
}

void reportBitmapFault(BitmapFault fault, const BitmapInfoHeader& header) {
    // Windows-1252 texts: \xe4 is a-umlaut, \xf6 o-umlaut, \xfc u-umlaut.
    switch (fault) {
    case BitmapFault::none:
        return;
    case BitmapFault::compressed:
        warnPicture("Die Bitmap ist komprimiert gespeichert.\nEs k\xf6"
                    "nnen nur unkomprimierte Bitmaps gezeigt werden.",
                    {});
        return;
    case BitmapFault::topDown:
        warnPicture("Die Bitmap ist von oben nach unten gespeichert.\nEs k\xf6"
                    "nnen nur Bitmaps gezeigt werden, deren unterste Zeile zuerst kommt.",
                    {});
        return;
    case BitmapFault::noPixels:
        warnPicture("Die Bitmap hat keine Bildpunkte.", {});
        return;
    case BitmapFault::depth:
        warnPicture("Bitmaps mit %d Bit pro Bildpunkt k\xf6"
                    "nnen nicht gezeigt werden.\nM\xf6glich sind 1, 4, 8 und 24 Bit.",
                    {static_cast<int>(header.biBitCount)});
        return;
    case BitmapFault::tooLarge: {
        const std::uint64_t needed = dibBytesNeeded(header);
        printError(kMsgOutOfMemory,
                   static_cast<long long>(needed > 0x7fffffffu ? 0x7fffffffu : needed));
        return;
    }
    case BitmapFault::doesNotFit:
        warnPicture("Die Bitmap ist unvollst\xe4ndig: Kopf, Farbtabelle und Bildzeilen\n"
                    "passen nicht in die Datei.",
                    {});
        return;
    }
}
