#include "pdf_fill.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <poppler-form.h>
#include <poppler-qt6.h>

namespace zorvan {

namespace pdfform {
namespace {

bool blank(const std::string& value) {
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

} // namespace

Filler::Filler(std::span<const std::uint8_t> bytes) : bytes_(bytes), fields_(readFields(bytes)) {
    if (fields_.fault == Fault::none && !open())
        fields_.fault = Fault::unreadable;
}

Filler::~Filler() {
    // The fields belong to the document's pages: they go first.
    pdfFields_.clear();
}

bool Filler::open() {
    pdfFields_.clear();
    document_ = Poppler::Document::loadFromData(QByteArray::fromRawData(
        reinterpret_cast<const char*>(bytes_.data()), static_cast<qsizetype>(bytes_.size())));
    if (document_ == nullptr || document_->isLocked())
        return false;
    // The binding's fields in the order readFields gave the widgets: page
    // by page, the binding's order on the page, a comb's cells one after
    // the other.
    std::size_t next = 0;
    for (int p = 0; p < document_->numPages() && next < fields_.widgets.size(); ++p) {
        const std::unique_ptr<Poppler::Page> page = document_->page(p);
        if (page == nullptr)
            continue;
        for (std::unique_ptr<Poppler::FormField>& field : page->formFields()) {
            if (next >= fields_.widgets.size() || fields_.widgets[next].page != p)
                break;
            if (QString::fromStdString(fields_.widgets[next].pdfName) !=
                field->fullyQualifiedName())
                continue; // a push button or a choice: no widget of the form
            const std::shared_ptr<Poppler::FormField> shared(std::move(field));
            const int cells = fields_.widgets[next].kind == WidgetKind::combCell
                                  ? fields_.widgets[next].count
                                  : 1;
            for (int c = 0; c < cells; ++c) {
                pdfFields_.push_back(shared);
                ++next;
            }
        }
    }
    return pdfFields_.size() == fields_.widgets.size();
}

bool Filler::write(const std::vector<std::string>& values, const std::string& path) {
    if (fields_.fault != Fault::none || !open())
        return false;
    const auto valueOf = [&](std::size_t i) {
        return i < values.size() ? values[i] : std::string();
    };
    // Buttons are turned off first, so that the one of a radio group that
    // is on is not turned off again by its sisters.
    for (std::size_t i = 0; i < fields_.widgets.size(); ++i) {
        const Widget& widget = fields_.widgets[i];
        if (widget.kind == WidgetKind::checkBox || widget.kind == WidgetKind::radioButton) {
            auto& button = static_cast<Poppler::FormFieldButton&>(*pdfFields_[i]);
            if (blank(valueOf(i)) && button.state())
                button.setState(false);
        }
    }
    for (std::size_t i = 0; i < fields_.widgets.size();) {
        const Widget& widget = fields_.widgets[i];
        Poppler::FormField& field = *pdfFields_[i];
        if (widget.kind == WidgetKind::checkBox || widget.kind == WidgetKind::radioButton) {
            auto& button = static_cast<Poppler::FormFieldButton&>(field);
            if (!blank(valueOf(i)) && !button.state())
                button.setState(true);
            ++i;
            continue;
        }
        QString text;
        const std::size_t parts = widget.kind == WidgetKind::combCell ? widget.count : 1;
        for (std::size_t c = 0; c < parts; ++c)
            text += QString::fromStdString(valueOf(i + c));
        auto& textField = static_cast<Poppler::FormFieldText&>(field);
        if (textField.text() != text)
            textField.setText(text);
        i += parts;
    }
    const std::unique_ptr<Poppler::PDFConverter> converter = document_->pdfConverter();
    converter->setOutputFileName(QString::fromStdString(path));
    converter->setPDFOptions(Poppler::PDFConverter::WithChanges);
    return converter->convert();
}

} // namespace pdfform

} // namespace zorvan
