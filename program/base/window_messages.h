// The window messages the program's own dialog procedures handle, with the
// values of Windows, and the parts of a WM_COMMAND.
#pragma once

#include <cstdint>

namespace zorvan {

enum WindowMessage : unsigned {
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111, // wParam: control id in the low word, notification in the high word
};

// Notification of an edit control: it has lost the keyboard focus.
constexpr unsigned short EN_KILLFOCUS = 0x0200;

constexpr std::uintptr_t commandParam(unsigned short id, unsigned short notification = 0) {
    return static_cast<std::uintptr_t>(id) | static_cast<std::uintptr_t>(notification) << 16;
}
constexpr unsigned short commandId(std::uintptr_t wParam) {
    return static_cast<unsigned short>(wParam & 0xFFFF);
}
constexpr unsigned short commandNotification(std::uintptr_t wParam) {
    return static_cast<unsigned short>(wParam >> 16 & 0xFFFF);
}

} // namespace zorvan
