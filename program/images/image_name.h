// The name a page keeps for the bitmap file chosen for it (`imageName`): at
// most 14 Windows-1252 characters, shown in the compose dialog's page list
// and stored in the page header of the form file. Host file names are
// longer and may hold any character; this makes the page's name of one.
#pragma once

#include <string>
#include <string_view>

namespace zorvan {

// The page's name for a host file name (bytes, UTF-8 as the file system
// names them): every character that Windows-1252 lacks, a control
// character, a double quote (it would end the name in the page header) and
// every byte that is no UTF-8 becomes "_". A longer name keeps its start and
// its extension (up to four letters after the dot), with "~" where it was
// cut: "Steuererklaerung_2023.bmp" is "Steuererk~.bmp".
std::string imageNameFor(std::string_view hostFileName);

} // namespace zorvan
