// The name a page keeps for the bitmap file chosen for it.
#include <gtest/gtest.h>

#include "image_name.h"

using namespace zorvan;

TEST(ImageName, HostNamesBecomeFourteenCharactersOfTheCodePage) {
    struct Case {
        const char* host; // UTF-8 bytes
        const char* name; // Windows-1252
    };
    const Case cases[] = {
        {"seite1.bmp", "seite1.bmp"},
        {"ABCDEFGHIJ.BMP", "ABCDEFGHIJ.BMP"},  // 14: as it is
        {"ABCDEFGHIJK.BMP", "ABCDEFGHI~.BMP"}, // 15: cut before the extension
        {"Steuererklaerung_2023.bmp", "Steuererk~.bmp"},
        {"Mein Scan vom Mai.bmp", "Mein Scan~.bmp"}, // the blank stays
        {"einsehrlangername", "einsehrlanger~"},     // no extension
        {"scan.original.tiff5", "scan.original~"},   // no extension of four letters
        {"Gr\xc3\xb6\xc3\x9f"
         "e.bmp",
         "Gr\xf6\xdf"
         "e.bmp"},                                            // Windows-1252 letters
        {"\xe2\x82\xac.bmp", "\x80.bmp"},                     // the euro sign
        {"\xd0\xa1\xd0\xba\xd0\xb0\xd0\xbd.bmp", "____.bmp"}, // Cyrillic
        {"\xf0\x9f\x98\x80.bmp", "_.bmp"},                    // outside the first plane
        {"a\"b\".bmp", "a_b_.bmp"},                           // quotes would end the word
        {"a\tb.bmp", "a_b.bmp"},
        {"\xff\xfe.bmp", "__.bmp"}, // no UTF-8
        {"\xc3.bmp", "_.bmp"},      // cut sequence
        {"\xc2\x80.bmp", "_.bmp"},  // a C1 control
        {"*noimage*", "_noimage*"}, // the page header's word for none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(imageNameFor(c.host), c.name);
        EXPECT_LE(imageNameFor(c.host).size(), 14u);
    }
}
