/*
 * Turns the bytes of a CSV file into rows of cells in the field texts' code page. readCsv settles
 * the encoding and the separator first, then Reader walks the bytes once with both. A bad cell
 * does not stop the reading: its row carries the fault and column, and the caller decides. Bytes
 * that look binary are likewise just flagged, and still read.
 */
#include "csv_table.h"

#include <optional>

#include "ansi_text.h"

namespace zorvan {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The bytes Windows-1252 leaves without a character.
constexpr std::string_view kUndefinedAnsi = "\x81\x8D\x8F\x90\x9D";

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// The separator from the first record: the more frequent of comma and
// semicolon outside quotes.
char guessSeparator(std::string_view text) {
    // A doubled quote inside a quoted cell toggles twice and so changes nothing. A tie, such as a
    // single column without separators, gives the comma.
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && isLineEnd(c))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

// A cell's text in the field texts' code page. Line breaks become CR LF, as
// the edit window stores them and the print job splits them; nothing when
// a character has no Windows-1252 byte.
std::optional<std::string> cellText(std::string_view raw, TableEncoding encoding) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r' || c == '\n') {
            text += "\r\n";
            // A CR LF pair counts as one break; without the skip it would come out as two.
            if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
        } else {
            text += c;
        }
    }
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    // Converting after the line breaks is sound, since CR and LF bytes never occur inside a
    // multi-byte UTF-8 character. The test for undefined bytes below must not see UTF-8: there
    // 0x81 is an ordinary continuation byte, as in C3 81.
    if (encoding == TableEncoding::Utf8)
        return platform::utf8ToAnsi(text);
    if (text.find_first_of(kUndefinedAnsi) != std::string::npos)
        return std::nullopt;
    return text;
}

class Reader {
public:
    Reader(std::string_view text, CsvTable& table) : text_(text), table_(table) {}

    void run() {
        int number = 0;
        while (pos_ < text_.size()) {
            // Empty lines are counted but give no row, so "a\n\nb" yields rows 1 and 3. A line
            // break inside quotes does not raise the number.
            ++number;
            if (isLineEnd(text_[pos_])) { // an empty line
                skipLineEnd();
                continue;
            }
            CsvRow row;
            row.row = number;
            readRecord(row);
            table_.rows.push_back(std::move(row));
        }
    }

private:
    void skipLineEnd() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
            ++pos_;
        ++pos_;
    }

    void readRecord(CsvRow& row) {
        for (;;) {
            std::string raw;
            bool closed = true;
            // A quote opens a quoted cell only as its first character; later in unquoted text it
            // is kept as it is. Inside quotes, separators and line breaks are text and a doubled
            // quote stands for one: "a""b"x is read as a"bx.
            if (pos_ < text_.size() && text_[pos_] == '"') {
                ++pos_;
                closed = false;
                while (pos_ < text_.size()) {
                    const char c = text_[pos_++];
                    if (c != '"') {
                        raw += c;
                    } else if (pos_ < text_.size() && text_[pos_] == '"') {
                        raw += '"';
                        ++pos_;
                    } else {
                        closed = true;
                        break;
                    }
                }
            }
            // Unquoted text, and whatever follows a closing quote, up to the
            // separator or the end of the line.
            while (closed && pos_ < text_.size() && text_[pos_] != table_.separator &&
                   !isLineEnd(text_[pos_]))
                raw += text_[pos_++];
            const int column = static_cast<int>(row.cells.size()) + 1;
            std::optional<std::string> cell = cellText(raw, table_.encoding);
            // An open quote has swallowed everything to the end of the text, so it is reported
            // ahead of a character that cannot be converted.
            if (!closed)
                fault(row, CsvFault::OpenQuote, column);
            else if (!cell)
                fault(row, CsvFault::Unencodable, column);
            // A cell that cannot be converted is stored empty, which keeps the later cells in
            // their columns.
            row.cells.push_back(cell.value_or(std::string()));
            if (pos_ < text_.size() && text_[pos_] == table_.separator) {
                // After a separator another cell always follows, so a record ending in one gets a
                // last empty cell.
                ++pos_;
                continue;
            }
            // Whatever is left here is a line end, as the loops above stop at nothing else.
            if (pos_ < text_.size())
                skipLineEnd();
            return;
        }
    }

    static void fault(CsvRow& row, CsvFault fault, int column) {
        if (row.fault != CsvFault::None)
            return; // the first fault of a row is the one reported
        row.fault = fault;
        row.faultColumn = column;
    }

    std::string_view text_;
    CsvTable& table_;
    // Index of the next unread byte; readRecord leaves it at the start of the next record or at
    // the end of the text.
    std::size_t pos_ = 0;
};

} // namespace

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1Fu;
            // The smallest value that needs this length; a lower one is an overlong form, so C0 AF
            // (value 0x2F) is refused.
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0Fu;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07u;
            least = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte must lie within the text, so a character cut off at the end
        // is invalid.
        if (i + static_cast<std::size_t>(extra) >= bytes.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((cont & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cont & 0x3Fu);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

bool isBinary(std::string_view bytes) {
    // Tabs, line and page breaks, escape and the old end-of-file mark occur
    // in text files; the other control characters do not.
    constexpr std::string_view kTextControls = "\t\n\v\f\r\x1a\x1b";
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 && kTextControls.find(c) == std::string_view::npos)
            return true;
    return false;
}

CsvTable readCsv(std::string_view bytes) {
    CsvTable table;
    table.binary = isBinary(bytes);
    if (bytes.starts_with(kByteOrderMark)) {
        // Left in place, the mark would become part of the first cell and hide a quote that opens
        // it.
        bytes.remove_prefix(kByteOrderMark.size());
        table.encoding = TableEncoding::Utf8;
    } else {
        table.encoding = isValidUtf8(bytes) ? TableEncoding::Utf8 : TableEncoding::Windows1252;
    }
    table.separator = guessSeparator(bytes);
    // Reader takes separator and encoding from the table, so both must be set before it runs.
    Reader(bytes, table).run();
    return table;
}

} // namespace zorvan
