/*
 * Turns the command line into a BatchOptions or the first error found. parseBatchOptions goes over
 * the arguments once, sets flags and collects the bare names, and only then checks how they fit
 * together, so options may stand before, between or after the names. The order of those later
 * checks decides which of several mistakes is reported. The first name is the form; the rest are
 * data files or, with --compose, pictures and perhaps one data file.
 */
#include "batch_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <optional>

#include "ansi_text.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"

namespace zorvan {

namespace {

constexpr std::size_t kMessageChars = 511;
constexpr int kFormPages = 10; // a form holds at most ten pages
constexpr std::size_t kHelpChars = 4000;

// Accepts only a text that is a decimal int from its first to its last character: "12x", " 12",
// "+12", an empty text and a number too large for int all give nothing. A minus sign is accepted,
// so the callers check the range.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "A-B" or "A", 1 <= A <= B <= the form's pages.
bool readPages(std::string_view text, BatchOptions& options) {
    // Without a dash substr takes the whole text, so "3" gives pages 3 to 3. "3-" and "-3" fail
    // because one side is empty.
    const std::size_t dash = text.find('-');
    const auto from = wholeNumber(text.substr(0, dash));
    const auto to = dash == std::string_view::npos ? from : wholeNumber(text.substr(dash + 1));
    if (!from || !to || *from < 1 || *from > *to || *to > kFormPages)
        return false;
    options.from = *from;
    options.to = *to;
    return true;
}

} // namespace

std::variant<BatchOptions, OptionError>
parseBatchOptions(const std::vector<std::string>& arguments) {
    BatchOptions options;
    std::vector<std::string> names;
    std::vector<std::string> printOnly; // options that need --print
    bool anyOption = false;
    bool print = false;
    bool pdf = false;
    bool fillPdf = false;
    bool compose = false;
    bool fields = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!argument.starts_with("--")) {
            names.push_back(argument);
            continue;
        }
        anyOption = true;
        // Help wins over whatever follows it, but an error in an earlier argument is returned
        // first.
        if (argument == "--help") {
            options.mode = BatchMode::Help;
            return options;
        }
        if (argument == "--print") {
            print = true;
            continue;
        }
        if (argument == "--fields") {
            fields = true;
            continue;
        }
        if (argument == "--compose") {
            compose = true;
            continue;
        }
        if (argument == "--detect") {
            options.detect = true;
            continue;
        }
        if (argument != "--pdf" && argument != "--fill-pdf" && argument != "--table" &&
            argument != "--printer" && argument != "--copies" && argument != "--pages")
            return OptionError{kMsgUnknownOption, argument};
        // Another option in place of the value means the value is missing, so "--table --print"
        // reports --table. A single dash is let through: "--copies -5" gets as far as the range
        // check.
        if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--"))
            return OptionError{kMsgOptionWithoutValue, argument};
        const std::string& value = arguments[++i];
        if (argument == "--pdf" || argument == "--fill-pdf") {
            (argument == "--pdf" ? pdf : fillPdf) = true;
            options.outDir = value;
        } else if (argument == "--table") {
            options.table = value;
        } else if (argument == "--printer") {
            options.printer = value;
            printOnly.push_back(argument);
        } else if (argument == "--copies") {
            const auto copies = wholeNumber(value);
            if (!copies || *copies < 1 || *copies > kMaxCopies)
                return OptionError{kMsgBadCopies, value};
            options.copies = *copies;
            printOnly.push_back(argument);
        } else if (!readPages(value, options)) {
            return OptionError{kMsgBadPageRange, value};
        } else {
            printOnly.push_back(argument);
        }
    }
    // Nothing has been stored in `options` yet: the mode is still Window, and the bare names are
    // not passed on in the result.
    if (!anyOption)
        return options; // the ordinary start
    // Each flag counts once, so --pdf given twice passes here and the last directory is used,
    // while --print together with --pdf is refused.
    if (int(print) + int(pdf) + int(fillPdf) + int(fields) + int(compose) > 1)
        return OptionError{kMsgOneOutputOnly, {}};
    if (!print && !printOnly.empty())
        return OptionError{kMsgOnlyWithPrint, printOnly.front()};
    if (!compose && options.detect)
        return OptionError{kMsgOnlyWithCompose, "--detect"};
    // Options such as --table do not choose an output by themselves.
    if (!print && !pdf && !fillPdf && !fields && !compose)
        return OptionError{kMsgNoFormNamed, {}};
    if (names.empty())
        return OptionError{kMsgNoFormNamed, {}};
    options.form = names.front();
    names.erase(names.begin());
    if (compose) {
        if (!options.table.empty())
            return OptionError{kMsgOnlyWithOutput, "--table"};
        if (names.empty())
            return OptionError{kMsgNoDataNamed, {}};
        // The pictures, then at most one data file: the first name that
        // names no picture (the first name is a picture whatever its end).
        auto data = std::find_if(names.begin() + 1, names.end(),
                                 [](const std::string& name) { return !namesPicture(name); });
        // A name after the data file is one too many even if it is a picture: a.png, values.txt,
        // b.png reports b.png.
        if (data != names.end()) {
            if (data + 1 != names.end())
                return OptionError{kMsgTooManyNames, *(data + 1)};
            options.composeData = *data;
            names.erase(data);
        }
        options.dataFiles = std::move(names);
        options.mode = BatchMode::Compose;
        return options;
    }
    if (fields) {
        if (!options.table.empty())
            return OptionError{kMsgOnlyWithOutput, "--table"};
        if (!names.empty())
            return OptionError{kMsgTooManyNames, names.front()};
        options.mode = BatchMode::Fields;
        return options;
    }
    if (names.empty() && options.table.empty())
        return OptionError{kMsgNoDataNamed, {}};
    if (!names.empty() && !options.table.empty())
        return OptionError{kMsgDataOrTable, {}};
    options.dataFiles = std::move(names);
    // The checks above leave exactly one of print, fillPdf and pdf set, so Pdf is what remains.
    options.mode = print ? BatchMode::Print : fillPdf ? BatchMode::FillPdf : BatchMode::Pdf;
    return options;
}

// An error that names no value passes an empty one to the format.
std::string optionErrorText(const OptionError& error) {
    return platform::formatText(loadString(error.message, kMessageChars),
                                {platform::hostNameForText(error.value)}, kMessageChars);
}

bool namesPicture(std::string_view name) {
    static constexpr std::string_view kEnds[] = {".pdf", ".png",  ".jpg", ".jpeg", ".jpe",
                                                 ".tif", ".tiff", ".bmp", ".dib",  ".pcx"};
    const std::size_t dot = name.find_last_of('.');
    // A slash behind the last dot means that the dot belongs to a directory, as in
    // "scans.png/page".
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
        return false;
    std::string end(name.substr(dot));
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(kEnds), std::end(kEnds), end) != std::end(kEnds);
}

// The numbers of the exit statuses are taken from the enum and go in by rising value; the
// placeholders of the help string must expect that order.
std::string batchHelpText() {
    return platform::formatText(
        loadString(kMsgBatchHelp, kHelpChars),
        {int(kExitDone), int(kExitSetsSkipped), int(kExitUsage), int(kExitInput), int(kExitOutput)},
        kHelpChars);
}

} // namespace zorvan
