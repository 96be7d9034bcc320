// The program's numbered string table, kept as a resource of Windows-1252
// bytes inside the program.
#pragma once

#include <cstddef>
#include <string>

// The text of string `id` cut to `maxChars` characters, as LoadString with a
// buffer one larger would give it; empty when the table has no text for `id`.
std::string loadString(unsigned id, std::size_t maxChars);
