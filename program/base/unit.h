// The unit in which a paper format states its width and height.
#pragma once

#include <cstdint>

namespace zorvan {

enum class Unit : std::int16_t {
    cm = 0,   // millimetres (tenths of a centimetre); keyword "cm"
    inch = 1, // hundredths of an inch; keyword "inch"
};

} // namespace zorvan
