#include "pdf_form.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <poppler-form.h>
#include <poppler-qt6.h>

#include "pdf_form_core.h"
#include "scan_resolution.h"

namespace zorvan {

namespace pdfform {
namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr double kPaperDpi = 300.0;
// Form tools draw a field's text inside its border (1 pt) and padding (1 pt)
// on either side; a line of the standard fonts is about 1.15 of its size.
constexpr double kFieldInsetPt = 4.0;
constexpr double kLineOfSize = 1.15;
constexpr double kLeastFittedSizePt = 4.0;

void quietPoppler(const QString&, const QVariant&) {}

std::unique_ptr<Poppler::Document> openDocument(std::span<const std::uint8_t> bytes) {
    // Poppler's complaints about damaged files go nowhere: the caller reports.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction(quietPoppler, QVariant());
        return true;
    }();
    (void)quiet;
    return Poppler::Document::loadFromData(QByteArray::fromRawData(
        reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

int twips(double points) {
    return static_cast<int>(std::lround(points * kTwipsPerPoint));
}

void place(Widget& widget, double leftPt, double topPt, double widthPt, double heightPt) {
    widget.leftPt = leftPt;
    widget.topPt = topPt;
    widget.widthPt = widthPt;
    widget.heightPt = heightPt;
    widget.left = twips(leftPt);
    widget.top = twips(topPt);
    widget.width = twips(leftPt + widthPt) - widget.left;
    widget.height = twips(topPt + heightPt) - widget.top;
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The widgets of one Poppler field of a page: one, or one per comb cell.
void addText(Fields& fields, const Poppler::FormFieldText& text, Widget widget,
             const CoreFacts& facts) {
    widget.value = utf8(text.text());
    const int cells = text.maximumLength();
    if (facts.comb && cells > 0 && text.textType() == Poppler::FormFieldText::Normal) {
        const QString value = text.text();
        const double cellPt = widget.widthPt / cells;
        const double leftPt = widget.leftPt;
        for (int cell = 0; cell < cells; ++cell) {
            Widget one = widget;
            one.kind = WidgetKind::combCell;
            one.index = cell;
            one.count = cells;
            one.name = widget.name + "#" + std::to_string(cell + 1);
            one.value = cell < value.size() ? utf8(value.mid(cell, 1)) : std::string();
            place(one, leftPt + cell * cellPt, widget.topPt, cellPt, widget.heightPt);
            fields.widgets.push_back(std::move(one));
        }
        return;
    }
    widget.kind = text.textType() == Poppler::FormFieldText::Multiline ? WidgetKind::multiline
                                                                       : WidgetKind::text;
    fields.widgets.push_back(std::move(widget));
}

} // namespace

double fittedSizePt(double heightPt) {
    return std::max(kLeastFittedSizePt, std::floor((heightPt - kFieldInsetPt) / kLineOfSize));
}

std::string faceOf(const std::string& baseFont) {
    // A subset's name begins with six capitals and a plus sign.
    std::string name = baseFont;
    if (name.size() > 7 && name[6] == '+')
        name = name.substr(7);
    const auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (starts("Times") || starts("TiRo") || starts("TiBo") || starts("TiIt") || starts("TiBI"))
        return "Times New Roman";
    if (starts("Courier") || starts("Cour") || starts("CoBo") || starts("CoOb") || starts("CoBO"))
        return "Courier New";
    return "Arial";
}

Fields readFields(std::span<const std::uint8_t> bytes) {
    Fields fields;
    const std::unique_ptr<Poppler::Document> document = openDocument(bytes);
    if (document == nullptr) {
        fields.fault = Fault::unreadable;
        return fields;
    }
    if (document->isLocked()) {
        fields.fault = Fault::locked;
        return fields;
    }
    // Poppler's own form classes, for what the binding does not tell; they
    // live as long as the binding's document, whose library state they share.
    const CoreForm core(bytes);
    fields.pages = document->numPages();
    // The buttons of a radio group, counted over the whole file.
    std::map<std::string, int> buttonsSeen;
    std::map<std::string, int> buttonsOf;
    std::vector<std::vector<std::unique_ptr<Poppler::FormField>>> perPage;
    for (int p = 0; p < fields.pages; ++p) {
        const std::unique_ptr<Poppler::Page> page = document->page(p);
        const QSizeF size = page != nullptr ? page->pageSizeF() : QSizeF();
        fields.pageWidthPt.push_back(size.width());
        fields.pageHeightPt.push_back(size.height());
        perPage.push_back(page != nullptr ? page->formFields()
                                          : std::vector<std::unique_ptr<Poppler::FormField>>());
        for (const auto& field : perPage.back())
            if (field->type() == Poppler::FormField::FormButton &&
                static_cast<const Poppler::FormFieldButton&>(*field).buttonType() ==
                    Poppler::FormFieldButton::Radio)
                ++buttonsOf[utf8(field->fullyQualifiedName())];
    }
    for (int p = 0; p < fields.pages; ++p) {
        const double pageWidth = fields.pageWidthPt[static_cast<std::size_t>(p)];
        const double pageHeight = fields.pageHeightPt[static_cast<std::size_t>(p)];
        for (const auto& field : perPage[static_cast<std::size_t>(p)]) {
            Widget widget;
            widget.pdfName = utf8(field->fullyQualifiedName());
            widget.name = widget.pdfName;
            widget.page = p;
            // The binding gives the rectangle as parts of the page as shown,
            // on a turned page with its corners swapped.
            const QRectF r = field->rect().normalized();
            place(widget, r.left() * pageWidth, r.top() * pageHeight, r.width() * pageWidth,
                  r.height() * pageHeight);
            const CoreFacts facts = core.facts(widget.pdfName);
            widget.face = faceOf(facts.fontName);
            widget.sizePt = facts.fontSizePt;
            if (field->type() == Poppler::FormField::FormText) {
                addText(fields, static_cast<const Poppler::FormFieldText&>(*field), widget, facts);
                continue;
            }
            if (field->type() != Poppler::FormField::FormButton)
                continue;
            const auto& button = static_cast<const Poppler::FormFieldButton&>(*field);
            if (button.buttonType() == Poppler::FormFieldButton::Push)
                continue;
            widget.kind = button.buttonType() == Poppler::FormFieldButton::Radio
                              ? WidgetKind::radioButton
                              : WidgetKind::checkBox;
            // The button becomes a field of one character, "X" when it is on,
            // in the face of the other fields rather than the PDF's symbols.
            widget.value = button.state() ? "X" : "";
            widget.face = faceOf({});
            widget.sizePt = 0;
            if (widget.kind == WidgetKind::radioButton) {
                widget.index = buttonsSeen[widget.pdfName]++;
                widget.count = buttonsOf[widget.pdfName];
                if (widget.count > 1)
                    widget.name += "#" + std::to_string(widget.index + 1);
            }
            fields.widgets.push_back(std::move(widget));
        }
    }
    return fields;
}

std::optional<PackedDib> renderPaper(std::span<const std::uint8_t> bytes, int page,
                                     std::uint64_t largestDib) {
    const std::unique_ptr<Poppler::Document> document = openDocument(bytes);
    if (document == nullptr || document->isLocked() || page < 0 || page >= document->numPages())
        return std::nullopt;
    const CoreForm core(bytes);
    // Drawn without smoothing first: a page of black on white then gives
    // only those two, and is taken as it is, one bit a pixel. Any other page
    // is drawn again smoothed, and the DIB takes its greys or colours.
    QImage paper = core.paper(page, kPaperDpi, false);
    if (paper.isNull())
        return std::nullopt;
    bool bilevel = true;
    for (int y = 0; y < paper.height() && bilevel; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(paper.constScanLine(y));
        for (int x = 0; x < paper.width(); ++x) {
            const QRgb pixel = row[x] & 0xffffff;
            if (pixel != 0 && pixel != 0xffffff) {
                bilevel = false;
                break;
            }
        }
    }
    if (!bilevel) {
        paper = core.paper(page, kPaperDpi, true);
        if (paper.isNull())
            return std::nullopt;
    }
    const std::int32_t pels = pelsPerMeterFromInch(kPaperDpi);
    return packDib(paper, {pels, pels}, largestDib);
}

std::optional<PackedDib> formPaper(std::span<const std::uint8_t> bytes, int page,
                                   std::uint64_t largestDib) {
    const Fields fields = readFields(bytes);
    const bool onPage = std::any_of(fields.widgets.begin(), fields.widgets.end(),
                                    [page](const Widget& widget) { return widget.page == page; });
    return onPage ? renderPaper(bytes, page, largestDib) : std::nullopt;
}

} // namespace pdfform

} // namespace zorvan
