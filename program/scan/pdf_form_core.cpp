/*
 * Opens a PDF with Poppler's core classes to look up a field's comb flag and font, and to render a
 * page without its annotations. Both methods work on the one document the constructor opens, and
 * each checks that it opened properly before using it, so a damaged file yields defaults or a null
 * image.
 */
#include "pdf_form_core.h"

#include <Annot.h>
#include <Catalog.h>
#include <Form.h>
#include <Gfx.h>
#include <GfxFont.h>
#include <PDFDoc.h>
#include <QImage>
#include <SplashOutputDev.h>
#include <Stream.h>
#include <splash/SplashBitmap.h>

namespace zorvan {

namespace pdfform {

CoreForm::CoreForm(std::span<const std::uint8_t> bytes) {
    // The stream only reads the bytes; Poppler's type asks for a char*.
    auto* stream = new MemStream(const_cast<char*>(reinterpret_cast<const char*>(bytes.data())), 0,
                                 static_cast<Goffset>(bytes.size()), Object(objNull));
    // PDFDoc takes over the stream, but the stream does not copy the bytes.
    document_ = std::make_unique<PDFDoc>(stream);
}

// Defined here because the unique_ptr needs the complete PDFDoc to delete it, and the header only
// declares that class.
CoreForm::~CoreForm() = default;

CoreFacts CoreForm::facts(const std::string& name) const {
    CoreFacts facts;
    if (!document_->isOk() || document_->getCatalog() == nullptr)
        return facts;
    Form* form = document_->getCatalog()->getForm();
    if (form == nullptr)
        return facts;
    FormField* field = form->findFieldByFullyQualifiedName(name);
    if (field == nullptr)
        return facts;
    if (field->getType() == formText)
        facts.comb = static_cast<FormFieldText*>(field)->isComb();
    // The field's own appearance wins over the form's. Without either, the comb flag found so far
    // is still returned.
    const GooString* appearance = field->getDefaultAppearance();
    if (appearance == nullptr)
        appearance = form->getDefaultAppearance();
    if (appearance == nullptr)
        return facts;
    const DefaultAppearance da(appearance);
    facts.fontSizePt = da.getFontPtSize() > 0 ? da.getFontPtSize() : 0;
    if (!da.getFontName().isName())
        return facts;
    facts.fontName = da.getFontName().getName();
    // The appearance names a resource, such as Helv; the form's resources turn it into the font's
    // real name if they know it.
    if (GfxResources* resources = form->getDefaultResources()) {
        const std::shared_ptr<GfxFont> font = resources->lookupFont(facts.fontName.c_str());
        if (font != nullptr && font->getName())
            facts.fontName = *font->getName();
    }
    return facts;
}

QImage CoreForm::paper(int page, double dpi, bool smooth) const {
    if (!document_->isOk() || page < 0 || page >= document_->getNumPages())
        return {};
    SplashColor white = {255, 255, 255, 255};
    // Rows of four bytes a pixel, blue first: Qt's RGB32 on this machine.
    SplashOutputDev output(splashModeXBGR8, 4, false, white);
    output.setFontAntialias(smooth);
    output.setVectorAntialias(smooth);
    output.startDoc(document_.get());
    // Form fields are drawn as widget annotations, so refusing every annotation leaves the bare
    // paper.
    const auto noAnnotations = [](Annot*, void*) { return false; };
    // Poppler counts pages from 1, and the four -1 ask for the whole page instead of a slice.
    document_->displayPageSlice(&output, page + 1, dpi, dpi, 0, false, true, false, -1, -1, -1, -1,
                                nullptr, nullptr, noAnnotations, nullptr);
    SplashBitmap* bitmap = output.getBitmap();
    if (bitmap == nullptr || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0)
        return {};
    const QImage view(bitmap->getDataPtr(), bitmap->getWidth(), bitmap->getHeight(),
                      bitmap->getRowSize(), QImage::Format_RGB32);
    // `view` only borrows the bitmap of `output`, which is gone on return, so the pixels must be
    // copied.
    return view.copy();
}

} // namespace pdfform

} // namespace zorvan
