/*
 * Copies the form fields of a PDF page to the page of the form that took it as its picture. The
 * work has two passes: notePdfFormPage records the page and path while the composition is applied,
 * and addNotedPdfFormFields later reads the file again, builds text fields with windows for the
 * widgets of the noted PDF page, and forgets the notes. The file must therefore still be at its
 * path for the second pass. Check boxes and radio buttons become text fields too, narrowed to
 * about one character.
 */
#include "pdf_form_fields.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "ansi_text.h"
#include "field.h"
#include "field_name_rules.h"
#include "field_name_store.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "form_names.h"
#include "formular.h"
#include "pdf_form.h"
#include "scanimage.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

namespace {

constexpr int kTwipsPerPoint = 20;
constexpr double kCharWidthOfSize = 0.75; // an "X" of the standard fonts, and its air
constexpr double kFieldBorderPt = 2.0;

// page is the place in the form, pdfPage the place in the file; the two need not agree.
struct Noted {
    int page = 0;
    int pdfPage = 0;
    std::string path;
};

std::vector<Noted>& noted() {
    static std::vector<Noted> pages;
    return pages;
}

std::int16_t twips16(long twips) {
    return static_cast<std::int16_t>(std::clamp<long>(twips, INT16_MIN, INT16_MAX));
}

// The field's rectangle: the widget's, or for a button one character wide
// in the middle of it.
platform::Rect fieldRect(const pdfform::Widget& widget, double sizePt) {
    long left = widget.left;
    long right = widget.left + widget.width;
    if (widget.kind == pdfform::WidgetKind::checkBox ||
        widget.kind == pdfform::WidgetKind::radioButton) {
        // At 10 points this is (10 * 0.75 + 2) * 20 = 190 twips. In a widget 400 twips wide the
        // field starts (400 - 190) / 2 = 105 from the left edge; a widget of 190 or less keeps its
        // own width.
        const long width =
            std::lround((sizePt * kCharWidthOfSize + kFieldBorderPt) * kTwipsPerPoint);
        if (width < widget.width) {
            left = widget.left + (widget.width - width) / 2;
            right = left + width;
        }
    }
    return {twips16(left), twips16(widget.top), twips16(right),
            twips16(widget.top + widget.height)};
}

// The name a widget brings, in Windows-1252, when it is a good one and no
// field of the form has it yet.
std::string takenName(const pdfform::Widget& widget, std::set<std::string>& used) {
    const std::optional<std::string> name = platform::utf8ToAnsi(widget.name);
    // The insert stands last, so a name enters the set only after passing the other tests; a
    // second widget with the same folded name gets an empty name.
    if (!name || checkFieldName(*name) != NameProblem::none ||
        trimmedFieldName(*name).size() != name->size() || formFieldNamed(theForm, *name, nullptr) ||
        !used.insert(foldedFieldName(*name)).second)
        return {};
    return *name;
}

int addFields(const Noted& page, QWidget* pageArea) {
    std::ifstream file(page.path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    const pdfform::Fields fields = pdfform::readFields(bytes);
    const unsigned store = theForm.store(page.page);
    std::set<std::string> used;
    int added = 0;
    for (const pdfform::Widget& widget : fields.widgets) {
        if (widget.page != page.pdfPage)
            continue;
        const double sizePt =
            widget.sizePt > 0 ? widget.sizePt : pdfform::fittedSizePt(widget.heightPt);
        platform::LogFont font;
        // Negative like the height of the found fields' font, and in whole points: 9.6 becomes
        // -10.
        font.lfHeight = static_cast<std::int16_t>(-std::lround(sizePt));
        font.lfWeight = 400;
        font.setFaceName(widget.face);
        Field* field = mkField(textFieldType);
        if (!field)
            break; // the pool is full: kMsgTooManyFields was shown
        textFieldBuild(field, fieldRect(widget, sizePt), font, 0);
        QWidget* window = createFieldWindow(pageArea, field);
        if (!window || !putField(store, window, field, 1)) {
            delete window;
            fieldDestroy(field);
            // A page holds 132 fields: the PDF's further ones are left out.
            if (window)
                printError(kMsgTooManyFieldsOnPage, static_cast<int>(fieldStoreSlots));
            break;
        }
        auto* text = asTextField(field);
        window->setFont(fieldScreenFont(text, pageArea));
        // A value Windows-1252 cannot hold is left out rather than changed.
        if (const std::optional<std::string> value = platform::utf8ToAnsi(widget.value);
            value && !value->empty())
            textFieldSetText(text, value->c_str());
        // Named after the store has accepted the field, so one that failed does not use up a name.
        setFieldNameOf(field, takenName(widget, used));
        ++added;
    }
    return added;
}

} // namespace

void notePdfFormPage(int page, const Image* image, const std::string& path) {
    // The cast gives null for a null image and for one that is no ScanImage; neither is noted.
    const auto* scan = dynamic_cast<const ScanImage*>(image);
    if (scan != nullptr && scan->header().kind == ScanKind::pdf)
        noted().push_back({page, scan->header().page, path});
}

int addNotedPdfFormFields(QWidget* pageArea) {
    int added = 0;
    for (const Noted& page : noted())
        added += addFields(page, pageArea);
    noted().clear();
    return added;
}

} // namespace zorvan
