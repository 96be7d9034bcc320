// PARDLGPROC, the hook of the compose-form dialog: page selection, the size
// fields with their check when they lose the focus, the unit, the named
// formats ("+", "-", "<->") and the enabling of the buttons.
#include "formdia_compose.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <cstring>

#include "dialog_builder.h"
#include "formpar_realize.h"
#include "image.h"
#include "module_names.h"
#include "paper_numbers.h"
#include "settings.h"
#include "string_ids.h"
#include "stringtable.h"
#include "template_file_dialog.h"
#include "util.h"

namespace zorvan {

using platform::CBN_EDITCHANGE;
using platform::CBN_SELCHANGE;
using platform::EN_KILLFOCUS;
using platform::EN_SETFOCUS;
using platform::LBN_DBLCLK;
using platform::LBN_SELCHANGE;

namespace {

std::unique_ptr<ComposeState>& composeStateHolder() {
    static std::unique_ptr<ComposeState> state = std::make_unique<ComposeState>();
    return state;
}

} // namespace

ComposeState& composeState() {
    return *composeStateHolder();
}

void freshComposeState() {
    for (int i = 0; i < kComposePages; ++i)
        dropWorkImage(i);
    composeStateHolder() = std::make_unique<ComposeState>();
}

namespace {

// Place of the internal check of choosing a standard size (module FORMPAR).
constexpr int kSizeNotInList = 302;

// The longest unit word taken from the string table.
constexpr std::size_t kUnitChars = 14;
// A name given with "+" holds at most 14 characters.
constexpr std::size_t kAddedNameChars = 14;

// The number format of the fields: parse, print, the message of a bad
// text, and the decimals of the shown unit.
struct Number {
    std::optional<unsigned short> (*parse)(std::string_view, int) = parseNumber;
    std::string (*print)(unsigned, int) = printNumber;
    unsigned short message = kMsgEnterNumber;
    int decimals = 1;
};
Number theNumber;

struct CheckRow {
    int field;
    unsigned short Parameter::*value; // of shownFormat
    void (*after)(ComposeDialog&);
};
// The two number fields, pointed at shownFormat's width and height.
const CheckRow checkTable[] = {
    {kWidthField, &Parameter::width, paramEdited},
    {kHeightField, &Parameter::height, paramEdited},
};

platform::DialogControls& controlsOf(ComposeDialog& dialog) {
    return dialog.controls();
}

void setFlag(DialogFlag flag, bool on) {
    if (on)
        composeState().dialogFlags |= flag;
    else
        composeState().dialogFlags &= static_cast<std::uint16_t>(~flag);
}

std::string unitWord(Unit unit) {
    return loadString(unit == Unit::inch ? kMsgUnitInch : kMsgUnitCm, kUnitChars);
}

// The shown format goes into the current working page. A page whose image
// has only its device bitmap keeps its size: that bitmap cannot be adapted.
void takeShownFormat() {
    Page& page = composeState().workPages[composeState().currentPage];
    if (page() != nullptr && page()->ddbOnly())
        return;
    page.paper = composeState().shownFormat;
}

// Reads field `id`, checks it and shows the message of a bad text with the
// focus back in the field; the field, or null when it is good.
QWidget* checkField(ComposeDialog& dialog, int id) {
    const std::optional<std::string> text = controlsOf(dialog).text(id);
    const int message =
        text ? checkIt(static_cast<unsigned>(id - kWidthField), text->c_str(), dialog)
             : theNumber.message;
    if (message == 0)
        return nullptr;
    QWidget* field = controlsOf(dialog).control(id);
    printError(static_cast<unsigned short>(message));
    field->setFocus();
    return field;
}

// EN_SETFOCUS and EN_KILLFOCUS of the number fields.
void numberFieldFocus(ComposeDialog& dialog, int id, int code) {
    QWidget* field = controlsOf(dialog).control(id);
    if (code == EN_SETFOCUS) {
        if (field == composeState().checkedField)
            composeState().checkArmed = true;
        return;
    }
    if (code != EN_KILLFOCUS || !composeState().checkArmed)
        return;
    composeState().checkedField = field;
    composeState().checkArmed = false;
    const std::optional<std::string> text = controlsOf(dialog).text(id);
    const int message =
        text ? checkIt(static_cast<unsigned>(id - kWidthField), text->c_str(), dialog)
             : theNumber.message;
    if (message == 0) {
        composeState().checkArmed = true;
        return;
    }
    // A button makes its own check when it acts on the numbers (OK, "+",
    // "<->"), and a message box's button is where the focus goes while a
    // message is shown: no message now.
    if (qobject_cast<QAbstractButton*>(QApplication::focusWidget()) != nullptr) {
        composeState().checkArmed = true;
        return;
    }
    printError(static_cast<unsigned short>(message));
    field->setFocus();
}

// 100: another unit keeps the typed digits.
void changeUnit(ComposeDialog& dialog) {
    const int chosen = controlsOf(dialog).curSel(kUnitBox);
    if (chosen < 0)
        return;
    const Unit unit = static_cast<Unit>(chosen);
    if (unit == composeState().shownFormat.unit)
        return;
    static_cast<Parameter&>(composeState().shownFormat) =
        switchUnit(composeState().shownFormat, unit);
    setUnitDecimals(dialog);
}

NamedParameter* entryNamed(const char* name) {
    for (const auto& entry : paperFormats().list)
        if (std::strncmp(entry->name, name, NamedParameter::maxName) == 0)
            return entry.get();
    return nullptr;
}

// 101, selection changed: the chosen entry becomes the current format and
// the current page's. False when the name is no entry's (the dialog ended).
bool chooseStandardSize(ComposeDialog& dialog) {
    const int chosen = controlsOf(dialog).curSel(kSizeBox);
    if (chosen < 0)
        return true;
    const std::string name = controlsOf(dialog).itemText(kSizeBox, chosen);
    NamedParameter* entry = entryNamed(name.c_str());
    if (entry == nullptr) {
        printInternError(kMsgInternalError, kModuleFormPar, kSizeNotInList);
        dialog.end(-1);
        return false;
    }
    paperFormats().actual = entry;
    composeState().shownFormat = *entry;
    realize(*entry, dialog);
    return true;
}

// 102: the page selected takes over the size controls.
void selectPage(ComposeDialog& dialog) {
    const int chosen = controlsOf(dialog).curSel(kPageList);
    if (chosen < 0 || chosen >= kComposePages)
        return;
    takeShownFormat();
    composeState().currentPage = static_cast<unsigned short>(chosen);
    composeState().shownFormat = composeState().workPages[composeState().currentPage].paper;
    updatePageDdbOnly();
    matchStandardSize(dialog);
    prntPage(dialog);
}

// Words after the first that read as a number would end the name in the
// measures file; a double quote could not be written around it.
bool readsBackFromMeasuresFile(const std::string& name) {
    if (name.find('"') != std::string::npos)
        return false;
    for (std::size_t blank = name.find(' '); blank != std::string::npos;
         blank = name.find(' ', blank + 1)) {
        const char* word = name.c_str() + blank + 1;
        char* stop = nullptr;
        std::strtol(word, &stop, 0);
        if (stop != word)
            return false;
    }
    return true;
}

// The name typed into the size box as the measures file keeps it: words
// joined by one blank, at most 14 characters; nothing when it holds a
// character Windows-1252 lacks.
std::optional<std::string> typedSizeName(ComposeDialog& dialog) {
    const std::optional<std::string> text = controlsOf(dialog).text(kSizeBox);
    if (!text)
        return std::nullopt;
    std::string name;
    std::size_t at = 0;
    while (at < text->size()) {
        const std::size_t start = text->find_first_not_of(" \t", at);
        if (start == std::string::npos)
            break;
        const std::size_t end = std::min(text->find_first_of(" \t", start), text->size());
        if (!name.empty())
            name += ' ';
        name += text->substr(start, end - start);
        at = end;
    }
    name.resize(std::min(name.size(), kAddedNameChars));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// 200, "+": the shown size under the typed name becomes a new entry at the
// front of the list. False when a check failed.
bool addStandardSize(ComposeDialog& dialog) {
    // The name as typed: checking the sizes re-matches them, which may put
    // an entry's name into the box.
    const std::optional<std::string> typed = typedSizeName(dialog);
    if (checkSize(dialog) != nullptr)
        return false;
    if (!typed || typed->empty() || !readsBackFromMeasuresFile(*typed)) {
        if (typed && typed->empty())
            printError(kMsgEnterSizeName);
        else
            printError(kMsgBadSizeName, typed.value_or(std::string()));
        controlsOf(dialog).control(kSizeBox)->setFocus();
        return false;
    }
    const std::string& name = *typed;
    NamedParameter::markChanged();
    auto entry = std::make_unique<NamedParameter>(composeState().shownFormat.unit,
                                                  composeState().shownFormat.width,
                                                  composeState().shownFormat.height, name.c_str());
    NamedParameter* added = entry.get();
    paperFormats().list.push_front(std::move(entry));
    platform::DialogControls& controls = controlsOf(dialog);
    controls.setCurSel(kSizeBox, controls.addString(kSizeBox, name));
    setFlag(sizeSelected, true);
    setFlag(nameTyped, false);
    paperFormats().actual = added;
    return true;
}

// 201, "-": the current entry leaves the list; the next one is shown.
void removeStandardSize(ComposeDialog& dialog) {
    NamedParameter::markChanged();
    if (remove(dialog) != 0)
        realize(*paperFormats().actual, dialog);
    else
        setFlag(sizeSelected, false);
}

// 202, "<->": the shown size into the current format. False when a check
// failed.
bool overwriteStandardSize(ComposeDialog& dialog) {
    composeState().checkArmed = false;
    if (checkSize(dialog) != nullptr) {
        composeState().checkArmed = true;
        return false;
    }
    NamedParameter::markChanged();
    composeState().checkArmed = true;
    paperFormats().actual->width = composeState().shownFormat.width;
    paperFormats().actual->height = composeState().shownFormat.height;
    paperFormats().actual->unit = composeState().shownFormat.unit;
    return true;
}

// The measures file takes no changes: missing, not writable, or there but
// not read (it is then never written).
bool measuresReadOnly() {
    return !writeableFile(settings().theMeasuresFile.c_str()) || paperFormats().fileUnread;
}

class ParDlgProc final : public platform::FileDialogHook {
public:
    void initDialog(ComposeDialog& dialog) override;
    bool command(ComposeDialog& dialog, int id, int code) override;
};

void ParDlgProc::initDialog(ComposeDialog& dialog) {
    platform::DialogControls& controls = controlsOf(dialog);
    composeState().currentPage = 0;
    composeState().pendingImage = {};
    composeState().pendingPath.clear();
    composeState().reportedPicturePath.clear();
    composeState().shownFormat = composeState().workPages[0].paper;

    controls.resetContent(kUnitBox);
    controls.addString(kUnitBox, unitWord(Unit::cm));
    controls.addString(kUnitBox, unitWord(Unit::inch));
    controls.setCurSel(kUnitBox, static_cast<int>(composeState().shownFormat.unit));

    controls.resetContent(kSizeBox);
    for (const auto& entry : paperFormats().list)
        controls.addString(kSizeBox, entry->name);

    controls.resetContent(kPageList);
    for (int i = 0; i < kComposePages; ++i)
        controls.addString(kPageList, pageEntry(i));

    composeState().dialogFlags = measuresReadOnly() ? listReadOnly : 0;
    updatePageDdbOnly();
    matchStandardSize(dialog);

    composeState().dialogCancelled = false;
    composeState().detectFields = false;
    composeState().checkArmed = true;
    composeState().checkedField = nullptr;
    enableControls(dialog);
    prntPage(dialog);
}

bool ParDlgProc::command(ComposeDialog& dialog, int id, int code) {
    switch (id) {
    case platform::filepart::ok: {
        if (checkSize(dialog) != nullptr)
            return true;
        const auto* detect = controlsOf(dialog).control<QCheckBox>(kDetectFields);
        composeState().detectFields = detect != nullptr && detect->isChecked();
        return false;
    }
    case platform::filepart::cancel:
        composeState().dialogCancelled = true;
        return false;
    case platform::filepart::fileList:
        if (code == LBN_DBLCLK)
            return true;
        if (code == LBN_SELCHANGE)
            dialog.postCommand(kCheckPending);
        return false;
    case platform::filepart::fileName:
        if (code == EN_KILLFOCUS)
            checkPendingImage(dialog);
        return false;
    case kCheckPending:
        checkPendingImage(dialog);
        return true;
    case kUnitBox:
        if (code == CBN_SELCHANGE)
            changeUnit(dialog);
        break;
    case kSizeBox:
        if (code == CBN_SELCHANGE && !chooseStandardSize(dialog))
            return true;
        if (code == CBN_EDITCHANGE)
            setFlag(nameTyped, true);
        break;
    case kPageList:
        if (code == LBN_SELCHANGE)
            selectPage(dialog);
        break;
    case kWidthField:
    case kHeightField:
        if (composeState().dialogCancelled)
            return true;
        numberFieldFocus(dialog, id, code);
        break;
    case kAddSize:
        if (!addStandardSize(dialog))
            return true;
        break;
    case kRemoveSize:
        removeStandardSize(dialog);
        break;
    case kOverwriteSize:
        if (!overwriteStandardSize(dialog))
            return true;
        break;
    case kInsertImage:
        insertPendingImage(dialog);
        break;
    case kDeleteImage:
        deletePageImage(dialog);
        break;
    default:
        return false;
    }
    enableControls(dialog);
    return true;
}

} // namespace

platform::FileDialogHook& parDlgProc() {
    static ParDlgProc hook;
    return hook;
}

int checkIt(unsigned row, const char* text, ComposeDialog& dialog) {
    if (row >= std::size(checkTable))
        return 0;
    const std::optional<unsigned short> value = theNumber.parse(text, theNumber.decimals);
    if (!value)
        return theNumber.message;
    composeState().shownFormat.*checkTable[row].value = *value;
    prntDlgItem(dialog, checkTable[row].field);
    checkTable[row].after(dialog);
    return 0;
}

void prntDlgItem(ComposeDialog& dialog, int id) {
    const auto row = static_cast<std::size_t>(id - kWidthField);
    if (row >= std::size(checkTable))
        return;
    controlsOf(dialog).setText(
        id, theNumber.print(composeState().shownFormat.*checkTable[row].value, theNumber.decimals));
}

void prntPage(ComposeDialog& dialog) {
    setUnitDecimals(dialog);
    controlsOf(dialog).setCurSel(kUnitBox, static_cast<int>(composeState().shownFormat.unit));
    controlsOf(dialog).setCurSel(kPageList, composeState().currentPage);
}

void setUnitDecimals(ComposeDialog& dialog) {
    theNumber.decimals = decimalsOf(composeState().shownFormat.unit);
    paramEdited(dialog);
    prntDlgItem(dialog, kWidthField);
    prntDlgItem(dialog, kHeightField);
}

void paramEdited(ComposeDialog& dialog) {
    takeShownFormat();
    matchStandardSize(dialog);
}

bool matchStandardSize(ComposeDialog& dialog) {
    platform::DialogControls& controls = controlsOf(dialog);
    // The entry of this size and unit that bears the shown name: two entries
    // of one size are told apart by their names.
    for (const auto& entry : paperFormats().list) {
        if (entry->width != composeState().shownFormat.width ||
            entry->height != composeState().shownFormat.height ||
            entry->unit != composeState().shownFormat.unit ||
            std::strcmp(entry->name, composeState().shownFormat.name) != 0)
            continue;
        controls.setCurSel(kSizeBox, controls.findStringExact(kSizeBox, entry->name));
        paperFormats().actual = entry.get();
        setFlag(sizeSelected, !(composeState().dialogFlags & pageDdbOnly));
        return true;
    }
    NamedParameter& free = paperFormats().freeDefined;
    controls.setCurSel(kSizeBox, -1);
    controls.setText(kSizeBox, free.name);
    free.width = composeState().shownFormat.width;
    free.height = composeState().shownFormat.height;
    free.unit = composeState().shownFormat.unit;
    paperFormats().actual = &free;
    setFlag(sizeSelected, false);
    return false;
}

QWidget* checkSize(ComposeDialog& dialog) {
    for (const int id : {kWidthField, kHeightField})
        if (QWidget* field = checkField(dialog, id))
            return field;
    const std::optional<SizeFault> fault = checkRange(composeState().shownFormat);
    if (!fault)
        return nullptr;
    printError(fault->message, fault->limit, unitWord(fault->unit));
    QWidget* field =
        controlsOf(dialog).control(fault->field == SizeField::width ? kWidthField : kHeightField);
    field->setFocus();
    return field;
}

void enableControls(ComposeDialog& dialog) {
    platform::DialogControls& controls = controlsOf(dialog);
    const bool sizes = !(composeState().dialogFlags & pageDdbOnly);
    for (const int id : {int(kSizeBox), int(kWidthField), int(kHeightField), int(kUnitBox)})
        controls.enable(id, sizes);
    const bool list = !(composeState().dialogFlags & listReadOnly);
    controls.enable(kAddSize, list && (composeState().dialogFlags & nameTyped));
    controls.enable(kRemoveSize, list && (composeState().dialogFlags & sizeSelected));
    controls.enable(kOverwriteSize, list && (composeState().dialogFlags & sizeSelected));
    controls.enable(kInsertImage, (composeState().dialogFlags & bitmapReady) != 0);
    controls.enable(kDeleteImage, true);
}

std::string pageEntry(int index) {
    const char* name = composeState().workPages[index].getImageName();
    return std::to_string(index + 1) + ": " +
           (name[0] != '\0' ? std::string(name) : loadString(kMsgNoImage, 30));
}

} // namespace zorvan
