// The program's numbered string table, kept as a resource of Windows-1252
// bytes inside the program.
#pragma once

#include <cstddef>
#include <string>

namespace zorvan {

// The text of string `id` cut to `maxChars` characters, as LoadString with a
// buffer one larger would give it; empty when the table has no text for `id`.
std::string loadString(unsigned id, std::size_t maxChars);

// The whole text of string `id`, for the texts the program shows as they
// are (captions, labels, formats it fills in itself); empty as above.
std::string loadString(unsigned id);

} // namespace zorvan
