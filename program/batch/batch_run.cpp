#include "batch_run.h"

#include <QPrinterInfo>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "ansi_text.h"
#include "devnames.h"
#include "field.h"
#include "field_list.h"
#include "field_name_store.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"
#include "formular_print.h"
#include "formular_view.h"
#include "formular_windows.h"
#include "message_seam.h"
#include "pdf_compose_run.h"
#include "pdf_export.h"
#include "pdf_fill_run.h"
#include "print_job.h"
#include "progress.h"
#include "qt_text.h"
#include "stream_messages.h"
#include "string_ids.h"
#include "stringtable.h"
#include "table_fill.h"
#include "util.h"

namespace zorvan {

namespace {

constexpr const char* kPrintDriver = "CUPS";
constexpr std::size_t kColumnChars = 64;

std::string stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// One data set to print or export: how it is named and how it gets into
// the fields (false: skipped, the user was told).
struct Job {
    std::string name;
    std::function<bool()> fill;
};

class Run {
public:
    Run(const BatchOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), boxes_(err) {}
    ~Run() {
        job_.reset();
        // The fields go with the page area their windows live in.
        for (int p = 0; p < Formular::maxPages; ++p)
            resetFieldStore(theForm.store(p));
        theForm.setFname("");
        theForm.setDname("");
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    int run() {
        fieldInitMem();
        textFieldInitMem();
        theForm.setFname(options_.form);
        theForm.setDname("");
        SilentProgress quiet;
        // A page left without its picture (the reader said why) would be
        // exported without its scan: the form is as unusable as one that
        // cannot be read at all.
        if (read(theForm, &pageArea_, quiet) != 0 || theForm.picturesLost != 0)
            return kExitInput;
        if (options_.mode == BatchMode::Fields) {
            listFields();
            return kExitDone;
        }
        if (!outputReady())
            return kExitOutput;
        std::vector<Job> jobs;
        if (!options_.table.empty()) {
            if (!tableJobs(jobs))
                return kExitInput;
        } else {
            dataFileJobs(jobs);
        }
        for (const Job& job : jobs) {
            if (!job.fill()) {
                skipped_ = true;
                continue;
            }
            theForm.setDname(job.name);
            if (!output(job.name))
                return kExitOutput;
        }
        return skipped_ ? kExitSetsSkipped : kExitDone;
    }

private:
    void listFields() {
        const FormFieldRefs refs = formFieldRefs();
        // The fields' own names in a last column, for a table's header.
        out_ << platform::ansiToUtf8(fieldListHeading() + "\t" +
                                     loadString(kMsgFieldNameColumn, kColumnChars))
             << '\n';
        for (int i = 0; i < refs.layout.total(); ++i) {
            const TextField* field = refs.fields[static_cast<std::size_t>(i)];
            out_ << platform::ansiToUtf8(
                        fieldListLine(refs.layout.name(i), i + 1, refs.layout.place(i).page,
                                      fieldGetRect(field), textFieldGetLogFont(field)) +
                        "\t" + fieldNameOf(field))
                 << '\n';
        }
    }

    // The printer or the output directory, checked before anything is done.
    bool outputReady() {
        if (options_.mode == BatchMode::Pdf) {
            std::error_code error;
            if (!std::filesystem::is_directory(options_.outDir, error) ||
                ::access(options_.outDir.c_str(), W_OK | X_OK) != 0) {
                printError(kMsgOutDirUnusable, platform::hostNameForText(options_.outDir));
                return false;
            }
            return true;
        }
        queue_ = options_.printer.empty() ? QPrinterInfo::defaultPrinterName().toStdString()
                                          : options_.printer;
        if (queue_.empty()) {
            printError(kMsgNoDefaultPrinter);
            return false;
        }
        if (QPrinterInfo::printerInfo(QString::fromStdString(queue_)).isNull()) {
            printError(kMsgNoSuchPrinter, platform::hostNameForText(queue_));
            return false;
        }
        return true;
    }

    bool tableJobs(std::vector<Job>& jobs) {
        std::ifstream file(options_.table, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.is_open() || file.bad()) {
            printError(kMsgTableUnreadable, platform::hostNameForText(options_.table));
            return false;
        }
        refs_ = formFieldRefs();
        table_ = formTableData(bytes, refs_);
        for (const TableError& error : table_.errors)
            printError(kMsgTableError, platform::hostNameForText(options_.table),
                       tableErrorText(error));
        if (table_.refused)
            return false;
        skipped_ = !table_.errors.empty();
        const std::string name = stem(options_.table);
        for (const DataSet& set : table_.sets)
            jobs.push_back({name + "-" + std::to_string(set.row),
                            [this, &set] { return fillDataSet(refs_, set); }});
        return true;
    }

    void dataFileJobs(std::vector<Job>& jobs) {
        for (const std::string& path : options_.dataFiles)
            jobs.push_back({path, [path] {
                                resetData(theForm);
                                theForm.setDname(path);
                                return theForm.readData() == 0;
                            }});
    }

    // Prints or exports the form as it is filled now; false after a failure
    // of the printer or the output, which ends the run.
    bool output(const std::string& name) {
        if (options_.mode == BatchMode::Pdf) {
            const std::string path =
                (std::filesystem::path(options_.outDir) / (freshStem(stem(name)) + ".pdf"))
                    .string();
            const int error = writeFormPdf(path);
            if (error == kMsgCannotWriteFile)
                printError(kMsgCannotWriteFile, platform::hostNameForText(path));
            else if (error != 0)
                printError(static_cast<unsigned short>(error));
            return error == 0;
        }
        // One printer and one job for all data sets: setting up a queue's
        // printer costs more than printing a row on it.
        if (!job_) {
            std::unique_ptr<PrinterDC> dc =
                openPrinter(theForm, platform::makeDevNames(kPrintDriver, queue_, ""));
            if (!dc)
                return false;
            job_ = std::make_unique<PrintJob>(nullptr, std::move(dc));
        }
        return printPages(theForm, *job_, options_.copies, options_.from, options_.to);
    }

    // Data files of the same name from different directories must not
    // write over each other's PDF: the later ones get "-2", "-3", ...
    std::string freshStem(const std::string& wanted) {
        std::string candidate = wanted;
        for (int n = 2; !usedStems_.insert(candidate).second; ++n)
            candidate = wanted + "-" + std::to_string(n);
        return candidate;
    }

    const BatchOptions& options_;
    std::ostream& out_;
    std::set<std::string> usedStems_;
    StreamMessages boxes_;
    QWidget pageArea_;
    std::string queue_;
    std::unique_ptr<PrintJob> job_;
    FormFieldRefs refs_;
    TableData table_;
    bool skipped_ = false;
};

} // namespace

int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    if (options.mode == BatchMode::Help) {
        out << platform::ansiToUtf8(batchHelpText()) << '\n';
        return kExitDone;
    }
    if (options.mode == BatchMode::FillPdf)
        return runFillPdf(options, out, err);
    if (options.mode == BatchMode::Compose)
        return runCompose(options, err);
    return Run(options, out, err).run();
}

} // namespace zorvan
