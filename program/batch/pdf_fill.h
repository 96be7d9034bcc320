// The original of a fillable PDF form filled with one data set after the
// other: the values go into its fields, Poppler draws their appearances
// anew, and the file is written with its changes appended, so that it stays
// fillable. Each data set starts from the original as read: Poppler keeps
// every appearance it ever drew for a document and writes them all again,
// so one document filled row after row grows with the rows.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pdf_form.h"

namespace Poppler {
class Document;
class FormField;
} // namespace Poppler

namespace zorvan {

namespace pdfform {

class Filler {
public:
    // Over the bytes of the form, which must outlive the filler.
    explicit Filler(std::span<const std::uint8_t> bytes);
    ~Filler();
    Filler(const Filler&) = delete;
    Filler& operator=(const Filler&) = delete;

    Fault fault() const { return fields_.fault; }
    // The form's fields as the import gives them; a data set has one value
    // for each, in this order.
    const std::vector<Widget>& widgets() const { return fields_.widgets; }

    // Writes the form with `values` (UTF-8, one for each widget: a comb's
    // cells are joined, a button is on when its value is not blank) to
    // `path`; false when it cannot be written. A radio group whose buttons
    // may not all be off (its NoToggleToOff flag) keeps the form's own
    // choice when none of its buttons is on in `values`.
    bool write(const std::vector<std::string>& values, const std::string& path);

private:
    // The original opened anew, and the binding's field of each widget (the
    // cells of a comb share one); false when that fails.
    bool open();

    std::span<const std::uint8_t> bytes_;
    Fields fields_;
    std::unique_ptr<Poppler::Document> document_;
    std::vector<std::shared_ptr<Poppler::FormField>> pdfFields_;
};

} // namespace pdfform

} // namespace zorvan
