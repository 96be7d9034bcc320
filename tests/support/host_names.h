// File names as a desktop user gives them (UTF-8 bytes, as the file system
// holds them) and as the program's texts show them: umlauts and ß as they
// are, a character Windows-1252 lacks as '?', and only that one.
#pragma once

struct HostName {
    const char* stem;  // UTF-8, without extension
    const char* shown; // UTF-8, as the user reads it
};

inline constexpr HostName kHostNames[] = {
    {"M\u00fcller Stra\u00dfe", "M\u00fcller Stra\u00dfe"},
    {"\u0141\u00f3d\u017a", "?\u00f3d?"},
};
