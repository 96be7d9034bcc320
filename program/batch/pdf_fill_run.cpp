/*
 * Reads the whole PDF form and checks its fields and the output directory before the first data
 * set, then takes the sets either from data files or from the rows of a table. Both ways turn a
 * set into UTF-8 values in the order of the form's widgets and hand them to one write step, which
 * picks a name unused in this run and renames the finished file into place. An unreadable data
 * file is reported and passed over, while a failed write ends the run and leaves the PDFs already
 * finished.
 */
#include "pdf_fill_run.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <unistd.h>

#include "ansi_text.h"
#include "csv_table.h"
#include "pdf_fill.h"
#include "string_ids.h"
#include "stringtable.h"
#include "table_fields.h"
#include "text_format.h"

namespace zorvan {

namespace {

constexpr std::size_t kMessageChars = 511;
// A data file holds at most this many bytes (as the form's own reader).
constexpr std::uintmax_t kLargestDataFile = 32767;

// The size is checked before anything is read, so a file over `largest` is refused without being
// loaded. An empty file gives an empty string; only a failure or too large a file gives nullopt.
std::optional<std::string> readWhole(const std::string& path, std::uintmax_t largest) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > largest)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad())
        return std::nullopt;
    return bytes;
}

std::string stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// run() sets filler_ and returns early on a fault or a form without fields, so the private methods
// may use filler_ without a check only when reached through run().
class FillRun {
public:
    FillRun(const BatchOptions& options, std::ostream& err) : options_(options), err_(err) {}

    int run() {
        const std::optional<std::string> pdf = readWhole(options_.form, UINTMAX_MAX);
        if (!pdf) {
            say(kMsgCannotOpenFile, options_.form);
            return kExitInput;
        }
        bytes_.assign(pdf->begin(), pdf->end());
        filler_ = std::make_unique<pdfform::Filler>(bytes_);
        if (filler_->fault() != pdfform::Fault::none) {
            say(filler_->fault() == pdfform::Fault::locked ? kMsgPdfFormLocked
                                                           : kMsgPdfFormUnreadable,
                options_.form);
            return kExitInput;
        }
        if (filler_->widgets().empty()) {
            say(kMsgPdfFormNoFields, options_.form);
            return kExitInput;
        }
        std::error_code error;
        // Creating a file in a directory takes both write and search permission on it, hence W_OK
        // with X_OK. Asking here reports an unusable directory once, before any data set is
        // filled.
        if (!std::filesystem::is_directory(options_.outDir, error) ||
            ::access(options_.outDir.c_str(), W_OK | X_OK) != 0) {
            say(kMsgOutDirUnusable, options_.outDir);
            return kExitOutput;
        }
        return options_.table.empty() ? fromDataFiles() : fromTable();
    }

private:
    // Message `id` on the file `hostName`.
    void say(unsigned short id, const std::string& hostName) {
        const std::string name = platform::hostNameForText(hostName);
        const std::string text =
            platform::formatText(loadString(id, kMessageChars), {name}, kMessageChars);
        err_ << "zorvan: " << platform::ansiToUtf8(text) << '\n' << std::flush;
    }

    // Each entry of a data file, up to its zero byte, is the value of the
    // next field; a file shorter than the form leaves the rest empty.
    int fromDataFiles() {
        bool skipped = false;
        for (const std::string& path : options_.dataFiles) {
            const std::optional<std::string> data = readWhole(path, kLargestDataFile);
            if (!data) {
                say(kMsgCannotOpenFile, path);
                skipped = true;
                continue;
            }
            std::vector<std::string> values;
            for (std::size_t at = 0; at < data->size() && values.size() < fieldCount();) {
                // After the last zero byte find gives npos, the largest value, and min then ends
                // the entry at the end of the data. The bytes A, zero, zero, B give "A", "" and
                // "B"; a zero byte at the very end adds no further value.
                const std::size_t end = std::min(data->find('\0', at), data->size());
                values.push_back(
                    platform::ansiToUtf8(std::string_view(*data).substr(at, end - at)));
                at = end + 1;
            }
            if (!write(values, path))
                return kExitOutput;
        }
        return skipped ? kExitSetsSkipped : kExitDone;
    }

    int fromTable() {
        const std::optional<std::string> bytes = readWhole(options_.table, UINTMAX_MAX);
        if (!bytes) {
            say(kMsgTableUnreadable, options_.table);
            return kExitInput;
        }
        // The callback answers Fits for every value, so this run sets no limit of its own on what
        // a field takes.
        const TableData table = tableDataSets(readCsv(*bytes), layout(),
                                              [](int, std::string_view) { return FieldFit::Fits; });
        for (const TableError& error : table.errors) {
            const std::string text = platform::formatText(
                loadString(kMsgTableError, kMessageChars),
                {platform::hostNameForText(options_.table), tableErrorText(error)}, kMessageChars);
            err_ << "zorvan: " << platform::ansiToUtf8(text) << '\n';
        }
        if (table.refused)
            return kExitInput;
        const std::string name = stem(options_.table);
        for (const DataSet& set : table.sets) {
            // Starts with an empty string for every field, so one the row gives no value for is
            // written empty and nothing carries over from the row before.
            std::vector<std::string> values(fieldCount());
            for (const auto& [index, value] : set.values)
                values[static_cast<std::size_t>(index)] = platform::ansiToUtf8(value);
            if (!write(values, name + "-" + std::to_string(set.row)))
                return kExitOutput;
        }
        return table.errors.empty() ? kExitDone : kExitSetsSkipped;
    }

    std::size_t fieldCount() const { return filler_->widgets().size(); }

    // The fields page by page, with the names of the PDF's fields.
    FormFields layout() const {
        std::vector<int> perPage;
        std::vector<std::string> names;
        // Widgets on pages 0, 0 and 2 give the counts 2, 0, 1: a page without fields keeps its
        // place. A name that has no ANSI form is added as an empty one, since leaving it out would
        // shift all later names by one field.
        for (const pdfform::Widget& widget : filler_->widgets()) {
            if (perPage.size() <= static_cast<std::size_t>(widget.page))
                perPage.resize(static_cast<std::size_t>(widget.page) + 1);
            ++perPage[static_cast<std::size_t>(widget.page)];
            names.push_back(platform::utf8ToAnsi(widget.name).value_or(std::string()));
        }
        FormFields fields(perPage);
        fields.setNames(std::move(names));
        return fields;
    }

    // Writes the PDF of one data set beside the others, through a file of
    // its own that takes the final name only when it is whole.
    bool write(const std::vector<std::string>& values, const std::string& name) {
        const std::filesystem::path path =
            std::filesystem::path(options_.outDir) / (freshStem(stem(name)) + ".pdf");
        // The partial file lies in the same directory as the final one, so the rename only changes
        // the name and replaces a PDF left there by an earlier run in one step.
        const std::string partial = path.string() + ".part";
        std::error_code error;
        // The rename runs only after a successful write; the comma then yields its error code as
        // the condition. Either failure removes the partial file, and whether that removal
        // succeeds does not matter.
        if (!filler_->write(values, partial) ||
            (std::filesystem::rename(partial, path, error), error)) {
            std::filesystem::remove(partial, error);
            say(kMsgCannotWriteFile, path.string());
            return false;
        }
        return true;
    }

    // Data files of the same name from different directories must not
    // write over each other's PDF: the later ones get "-2", "-3", ...
    std::string freshStem(const std::string& wanted) {
        std::string candidate = wanted;
        // insert both tests a name and reserves it. With "anna" and "anna-2" taken, a further
        // "anna" becomes "anna-3".
        for (int n = 2; !usedStems_.insert(candidate).second; ++n)
            candidate = wanted + "-" + std::to_string(n);
        return candidate;
    }

    const BatchOptions& options_;
    std::ostream& err_;
    // The filler keeps a view of these bytes, not a copy: they must not change while it exists.
    // Declared before filler_, they are also destroyed after it.
    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<pdfform::Filler> filler_;
    std::set<std::string> usedStems_;
};

} // namespace

int runFillPdf(const BatchOptions& options, std::ostream&, std::ostream& err) {
    return FillRun(options, err).run();
}

} // namespace zorvan
