// What Poppler's Qt binding keeps to itself about a form field, from
// Poppler's own form classes: whether a text field is a comb, and the font
// of its default appearance. Only this file sees those classes (their
// Page would meet the program's own); and the page without the fields.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class PDFDoc; // Poppler's own
class QImage;

namespace zorvan {

namespace pdfform {

struct CoreFacts {
    bool comb = false;
    std::string fontName;  // the base font, else the resource name; may be empty
    double fontSizePt = 0; // 0: fit the field's height
};

// The form of the PDF `bytes`, which must outlive it. Only while a document
// of the Qt binding is open: the two share Poppler's global state.
class CoreForm {
public:
    explicit CoreForm(std::span<const std::uint8_t> bytes);
    ~CoreForm();
    CoreForm(const CoreForm&) = delete;
    CoreForm& operator=(const CoreForm&) = delete;

    // The facts of the field of full name `name` (UTF-8); defaults for a
    // name the form does not have.
    CoreFacts facts(const std::string& name) const;

    // Page `page` (0 the first) on white paper at `dpi`, without any
    // annotation: the binding hides the others but always draws the
    // fields. Smoothed or not; a null image when it cannot be drawn.
    QImage paper(int page, double dpi, bool smooth) const;

private:
    std::unique_ptr<PDFDoc> document_;
};

} // namespace pdfform

} // namespace zorvan
