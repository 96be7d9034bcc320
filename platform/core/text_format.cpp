/*
 * Expands a format in one pass from left to right, taking arguments in order. Each piece goes
 * through emit, which cuts it to the room left, and the loop stops once the result is full.
 */
#include "text_format.h"

#include <vector>

namespace platform {

std::string formatText(std::string_view format, std::initializer_list<FormatArg> args,
                       std::size_t maxChars) {
    std::vector<const FormatArg*> list;
    for (const FormatArg& a : args)
        list.push_back(&a);
    std::size_t next = 0;
    std::string out;
    auto emit = [&](std::string_view piece) {
        if (out.size() < maxChars)
            out.append(piece.substr(0, maxChars - out.size()));
    };
    for (std::size_t i = 0; i < format.size() && out.size() < maxChars; ++i) {
        char c = format[i];
        // A percent sign at the very end has no kind after it and is copied as text.
        if (c != '%' || i + 1 >= format.size()) {
            emit(std::string_view(&c, 1));
            continue;
        }
        char kind = format[++i];
        bool isLong = false;
        if (kind == 'l' && i + 1 < format.size()) {
            isLong = true;
            kind = format[++i];
        }
        // "%%" takes no argument, so it leaves next alone. The s, d and c forms advance it even
        // when the argument is missing or of the wrong kind, which keeps later placeholders
        // matched to theirs.
        const FormatArg* arg = (kind == '%' || next >= list.size()) ? nullptr : list[next];
        switch (kind) {
        case '%':
            emit("%");
            break;
        case 's':
            ++next;
            if (arg && arg->isText())
                emit(arg->text());
            break;
        case 'd':
            ++next;
            if (arg && !arg->isText()) {
                // The value is narrowed to the width of the form: 40000 comes out as -25536 with
                // %d but as 40000 with %ld.
                const long long value = isLong ? static_cast<std::int32_t>(arg->number())
                                               : static_cast<std::int16_t>(arg->number());
                emit(std::to_string(value));
            }
            break;
        case 'c':
            ++next;
            if (arg && !arg->isText()) {
                const char ch = static_cast<char>(arg->number());
                emit(std::string_view(&ch, 1));
            }
            break;
        default:
            // Not a form the system uses: copied as it stands.
            emit("%");
            if (isLong)
                emit("l");
            emit(std::string_view(&kind, 1));
            break;
        }
    }
    return out;
}

} // namespace platform
