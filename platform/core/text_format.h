// The Windows text formatter (wsprintf) for the forms the system uses:
// %s a string, %d a 16-bit signed integer, %ld a 32-bit signed integer,
// %c a character, %% a percent sign. The result is cut to a given length and
// never written past it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

class FormatArg {
public:
    FormatArg(const char* s) : text_(s ? s : "(null)"), isText_(true) {}
    FormatArg(const std::string& s) : text_(s), isText_(true) {}
    FormatArg(std::string_view s) : text_(s), isText_(true) {}
    FormatArg(char c) : number_(static_cast<unsigned char>(c)) {}
    FormatArg(short n) : number_(n) {}
    FormatArg(unsigned short n) : number_(n) {}
    FormatArg(int n) : number_(n) {}
    FormatArg(unsigned n) : number_(n) {}
    FormatArg(long n) : number_(n) {}
    FormatArg(unsigned long n) : number_(static_cast<std::int64_t>(n)) {}
    FormatArg(long long n) : number_(n) {}

    bool isText() const { return isText_; }
    std::string_view text() const { return text_; }
    std::int64_t number() const { return number_; }

private:
    std::string_view text_;
    std::int64_t number_ = 0;
    bool isText_ = false;
};

// Formats `format` with `args`; the result holds at most `maxChars` bytes.
// A placeholder without a matching argument, or of the wrong kind, formats
// as nothing.
std::string formatText(std::string_view format, std::initializer_list<FormatArg> args,
                       std::size_t maxChars);

} // namespace platform
