// The data file: the texts of all fields of the form, each followed by a zero
// byte, in page order and within a page in slot order; nothing else (layout
// in docs/data-file.md).
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "ansi_text.h"
#include "fieldsto.h"
#include "file_access.h"
#include "formular.h"
#include "module_names.h"
#include "rawfile.h"
#include "safe_file.h"
#include "string_ids.h"
#include "tokenize.h"
#include "util.h"

namespace zorvan {

namespace {

// Place of the internal check of reading data (module FORMULAR).
constexpr int kDataForNoTextField = 4;

// What readFieldData works with: the data file's text, and how many entries
// of the current page have been taken.
struct DataReader {
    Tokenizer& tok;
    int taken = 0;
};

// The fields the data file fills, in all pages of the form.
int fieldsOfForm(const Formular& form) {
    int fields = 0;
    for (int i = 0; i < form.pageCount; ++i)
        fields += countField(form.store(i));
    return fields;
}

// Texts are taken by their order alone: a file written for another form
// puts them into the wrong fields, or drops some. The user decides, knowing
// both counts; an empty file changes nothing and is not asked about.
bool takeDataOfOtherCount(const std::string& path, int entries, int fields) {
    if (entries == 0 || entries == fields)
        return true;
    const std::string name = std::filesystem::path(path).filename().string();
    const unsigned short id = entries > fields ? kMsgDataMoreValues : kMsgDataFewerValues;
    return YesNoQuery(id, platform::hostNameForText(name), entries, fields,
                      entries > fields ? entries - fields : fields - entries) == IDYES;
}

// Traversal callbacks of the data file. writeFieldData: `data` points at the
// file handle; 0, or -1 for a failed write or a field that is not a text
// field. readFieldData: `data` is the reader of Formular::readData.
int writeFieldData(Field* field, QWidget*, void* data) {
    const TextField* text = asTextField(field);
    if (!text)
        return -1;
    const char* bytes = text->text ? text->text : "";
    const std::size_t length = std::strlen(bytes) + 1;
    return writeBytes(*static_cast<const int*>(data), bytes, length) == length ? 0 : -1;
}

int readFieldData(Field* field, QWidget*, void* data) {
    auto& reader = *static_cast<DataReader*>(data);
    TextField* text = asTextField(field);
    if (!text) {
        printInternError(kMsgInternalError, kModuleFormular, kDataForNoTextField);
        return -2;
    }
    const char* entry = reader.tok.getParagraph();
    ++reader.taken;
    const std::size_t length = std::strlen(entry);
    if (length == 0)
        return 0; // the field keeps its text
    if (textFieldSetTextLength(text, static_cast<int>(length + 1)) != 0)
        return -1;
    std::memcpy(text->text, entry, length + 1);
    return 0;
}

} // namespace

int Formular::writeData() {
    platform::SafeFile file;
    if (const int error = startSaveError(file, dname); error != 0) {
        printError(kMsgCannotSaveFile, platform::hostNameForText(dname),
                   platform::systemErrorText(error));
        return -1;
    }
    int handle = file.handle();
    bool written = true;
    for (int i = 0; written && i < pageCount; ++i)
        written = mapToAllField(store(i), nullptr, writeFieldData, nullptr, &handle) == 0;
    // The data saved before stay until the new ones are completely on disk.
    if (!written || !file.commit()) {
        file.abandon();
        printError(kMsgCannotWriteFile, platform::hostNameForText(dname));
        return -1;
    }
    return 0;
}

int Formular::readData(const std::function<void()>& beforeTaking) {
    Tokenizer tok(dname.c_str());
    if (!tok.valid()) {
        printError(kMsgCannotOpenFile, platform::hostNameForText(dname));
        return -1;
    }
    if (!takeDataOfOtherCount(dname, tok.countParagraphs(), fieldsOfForm(*this)))
        return dataDeclined;
    if (beforeTaking)
        beforeTaking();
    resetFieldEdit();
    for (int i = 0; i < pageCount; ++i) {
        DataReader reader{tok};
        if (mapToAllField(store(i), nullptr, readFieldData, nullptr, &reader) == 0)
            continue;
        // A text the store could not hold ends the page; the entries of its
        // remaining fields are passed over, so that every later entry still
        // reaches the field it was written for.
        for (int rest = countField(store(i)) - reader.taken; rest > 0; --rest)
            tok.getParagraph();
    }
    return 0;
}

} // namespace zorvan
