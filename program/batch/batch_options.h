// The command line of filling many forms at once, without a window:
//   zorvan --print FORM DATA... [--printer QUEUE] [--copies N] [--pages A-B]
//   zorvan --pdf OUTDIR FORM DATA...
//   zorvan --fill-pdf OUTDIR FORM.pdf DATA...
//   zorvan --compose FORM PICTURE... [--detect] [DATA]
//   --table FILE.csv in place of the data files, with either
//   zorvan --fields FORM
//   zorvan --help
// A command line without any "--" option is the ordinary start with a form
// and a data file.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorvan {

// The exit statuses of a run without a window.
enum BatchExit : int {
    kExitDone = 0,        // every data set printed or exported
    kExitSetsSkipped = 1, // some data sets were skipped (each reported), the others done
    kExitUsage = 2,       // the command line is wrong: nothing done
    kExitInput = 3,       // form, table or data unusable: nothing done
    kExitOutput = 4,      // the printer or the output directory failed
};

enum class BatchMode { Window, Help, Fields, Print, Pdf, FillPdf, Compose };

struct BatchOptions {
    BatchMode mode = BatchMode::Window;
    std::string form;
    std::vector<std::string> dataFiles;
    std::string table;   // empty: the data files
    std::string outDir;  // --pdf, --fill-pdf
    std::string printer; // --print; empty: the default printer
    int copies = 1;
    int from = 1; // pages, 1-based, both included
    int to = 10;
    bool detect = false;     // --compose: the fields found on the pictures too
    std::string composeData; // --compose: the data file of the PDF forms' values
};

// A wrong command line: the message's number and the value it names.
struct OptionError {
    unsigned message = 0;
    std::string value;
    bool operator==(const OptionError&) const = default;
};

inline constexpr int kMaxCopies = 999;

std::variant<BatchOptions, OptionError>
parseBatchOptions(const std::vector<std::string>& arguments);

// The error as the user reads it (Windows-1252), from the string table.
std::string optionErrorText(const OptionError& error);

// Whether `name` ends as a picture file the compose dialog offers does
// (PDF, PNG, JPEG, TIFF, BMP, PCX), whatever the case: on the command line
// of --compose the pictures come first, the data file after them.
bool namesPicture(std::string_view name);

// The text of --help (Windows-1252).
std::string batchHelpText();

} // namespace zorvan
