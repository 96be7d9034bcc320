/*
 * Shows each text field as a small child widget of the page area and paints its text there.
 * createFieldWindow turns the field's twips into a pixel rectangle, adds the border around it and
 * leaves the widget hidden until the field stores show it through the installed keeper. Painting
 * insets by the same border, then draws the stored text line by line with tabs expanded. Gaining
 * the focus hands the field over to the shared edit window. The border sizes are shared by placing
 * and painting, so both must see the same values.
 */
#include "fieldwin.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextLayout>
#include <QToolTip>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "ansi_text.h"
#include "field_name_store.h"
#include "field_number.h"
#include "field_tabs.h"
#include "fieldsto.h"
#include "form_events.h"
#include "module_names.h"
#include "qt_color.h"
#include "qt_font.h"
#include "qt_text.h"
#include "string_ids.h"
#include "twips_painter.h"
#include "util.h"
#include "view_layout.h"

namespace zorvan {

using platform::DevicePoint;
using platform::DeviceRect;
using platform::deviceRectOf;
using platform::qRectOf;

// Returned by reference, so a change reaches all callers. Windows already placed keep their
// geometry, while their painting reads the new values.
FrameSizes& frameSizes() {
    static FrameSizes sizes;
    return sizes;
}

namespace {

// Place of the internal check of making a field window (module FORMWIN).
constexpr int kWindowWithoutOwner = 335;

// The stores' windows as widgets: a window destroyed elsewhere (with its
// page area) is forgotten by its slot as it goes.
class FieldWidgets final : public FieldWindowKeeper {
public:
    void adopt(QWidget* window) override {
        // The signal comes from the QObject destructor, when the widget part is already gone, so
        // the pointer is good only as an address to look up. It also fires for a window deleted
        // through destroy.
        QObject::connect(window, &QObject::destroyed, [window] { forgetFieldWindow(window); });
    }
    void show(QWidget* window) override { window->show(); }
    void destroy(QWidget* window) override { delete window; }
    void resetEdit() override { fieldResetEdit(); }
};

} // namespace

double twipsToDevice(int twips, const platform::TwipsMapping& device) {
    // The cast comes first so that the product and the quotient keep their fractions: 100 twips at
    // 96 pixels per inch give 6.67, not 6.
    return double(twips) * device.logPixelsX / platform::kTwipsPerInch;
}

void useFieldWidgets() {
    // Never destroyed: the form, a static object, gives its windows back
    // after every other static object may have gone.
    static FieldWidgets* const widgets = new FieldWidgets;
    installFieldWindowKeeper(widgets);
}

int TEXTFIELDWNDREGISTER() {
    return 1;
}

bool hasFocusWithin(const QWidget* window) {
    const QWidget* focus = QApplication::focusWidget();
    // False as well when no widget of the application has the focus.
    return window && focus && (focus == window || window->isAncestorOf(focus));
}

TextFieldWindow::TextFieldWindow(QWidget* mainWindow, Field* field)
    : QWidget(mainWindow), field_(field) {
    setObjectName(QString::fromLatin1(textFieldClassName()));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent fills the whole widget itself, so no background is needed beneath it.
    setAutoFillBackground(false);
}

int TextFieldWindow::setFieldText(const char* text) {
    TextField* textField = asTextField(field_);
    if (!textField)
        return -1;
    // The terminating zero counts, so an empty text still asks for one byte.
    const int length = static_cast<int>(std::strlen(text)) + 1;
    if (textFieldSetTextLength(textField, length) != 0)
        return -1;
    // The buffer is written only after the store has granted the new length; on failure nothing
    // has been touched.
    std::memcpy(textField->text, text, static_cast<std::size_t>(length));
    update();
    return 0;
}

bool TextFieldWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The field's number, as the first row of a table names it; asked
        // for each time, since deleting a field renumbers those after it.
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), toolTipText(), this);
        return true;
    }
    // The base class passes the other events on to the handlers below, such as paintEvent and
    // focusInEvent.
    return QWidget::event(event);
}

QString TextFieldWindow::toolTipText() const {
    // A named field shows its name beside the number: either heads a column.
    const QString number = QString::fromLatin1(fieldNumberOf(field_).c_str());
    const std::string& name = fieldNameOf(field_);
    return name.empty() ? number
                        : number + QStringLiteral(" \u2013 ") +
                              QString::fromStdString(platform::ansiToUtf8(name));
}

void TextFieldWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The one-pixel border around the field's area.
    painter.setPen(Qt::black);
    // A one-pixel pen draws an outline one pixel wider and higher than its rectangle, so without
    // the -1 the right and bottom lines would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.translate(frameSizes().theWidthOfBorder, frameSizes().theHeightOfBorder);
    // The clip is given in the coordinates already moved by the border. With a border of 1, a
    // window 102 pixels wide gets a clip of 100 starting at its pixel 1, so long text cannot run
    // over the outline.
    painter.setClipRect(rect().adjusted(0, 0, -2 * frameSizes().theWidthOfBorder,
                                        -2 * frameSizes().theHeightOfBorder));
    if (TextField* textField = asTextField(field_)) {
        // The resolution is taken from the page area; the window itself stands in when it has no
        // parent.
        painter.setFont(fieldScreenFont(textField, parentWidget() ? parentWidget() : this));
        textFieldPrint(textField, painter);
    }
}

void TextFieldWindow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Editing starts from the focus, not from the click, so focus given by other code opens the
    // edit window too.
    textFieldEditOn(field_, this);
}

void TextFieldWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
}

QWidget* createFieldWindow(QWidget* mainWindow, Field* field) {
    useFieldWidgets();
    if (!mainWindow || !field) {
        printInternError(kMsgInternalError, kModuleFormWindow, kWindowWithoutOwner);
        return nullptr;
    }
    const Rect r = fieldGetRect(field);
    DeviceRect device = platform::LPtoDP(platform::twipsMappingOf(*mainWindow),
                                         DeviceRect{r.left, r.top, r.right, r.bottom});
    // The border goes outside the field's area and is in pixels, hence after the conversion. An
    // area 96 pixels wide becomes a window of 98 with a border of 1, and paintEvent starts the
    // text back at the field's own corner.
    widenRectBy(device, frameSizes().theWidthOfBorder, frameSizes().theHeightOfBorder);
    // The parent deletes the window with itself. The window keeps a plain pointer to the field, so
    // the field must outlive it.
    auto* window = new TextFieldWindow(mainWindow, field);
    window->setGeometry(qRectOf(device));
    // An explicitly hidden child stays hidden when its parent is shown; otherwise showing the page
    // area would show it too.
    window->hide();
    return window;
}

QFont fieldScreenFont(TextField* field, const QWidget* pageArea) {
    const platform::TwipsMapping device = platform::twipsMappingOf(*pageArea);
    // Made on first use and kept in the field. A font already there is returned whatever the
    // resolution of pageArea; if none could be made, the default font is used.
    if (!field->pixFont)
        textFieldGetPixFont(field, device);
    return field->pixFont ? platform::qFontOf(field->pixFont->pixelFont) : QFont();
}

int textFieldTabDistance(const TextField* field) {
    // The font at its printed size: heights in twips, as the print job
    // makes it.
    platform::LogFont font = textFieldGetLogFont(field);
    // A point is 20 twips, so 12 becomes 240; a negative height keeps its sign. Measured at this
    // size, one unit of the font is one twip, and so is the average width below.
    font.lfHeight = static_cast<std::int16_t>(font.lfHeight * 20);
    font.lfWidth = static_cast<std::int16_t>(font.lfWidth * 20);
    const double average = QFontMetricsF(platform::qFontOf(font)).averageCharWidth();
    return tabStopDistance(static_cast<int>(std::lround(average)));
}

void drawFieldLine(QPainter& painter, double left, double x, int baseline, std::string_view line,
                   double tabDistance) {
    // Measured for the painter's own device, so that the pieces line up with the text as it is
    // drawn there.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const auto advance = [&metrics](std::string_view piece) {
        return metrics.horizontalAdvance(platform::toQString(piece));
    };
    // piece.x counts from the field's left edge, so left is added only when drawing and the tab
    // stops do not depend on it.
    for (const TabPiece& piece : tabPieces(line, x, tabDistance, advance))
        painter.drawText(QPointF(left + piece.x, baseline), platform::toQString(piece.text));
}

// The caller must have set the painter's font and moved its origin to the field's corner; the pen
// is set here.
void textFieldPrint(TextField* field, QPainter& painter) {
    if (!field || !field->text)
        return;
    const platform::ColorRef c = field->color;
    painter.setPen(platform::qColorOf(c));
    const QFontMetrics metrics(painter.font());
    const int lineHeight = platform::textMetricHeight(metrics);
    const double tabs =
        twipsToDevice(textFieldTabDistance(field), platform::twipsMappingOf(*painter.device()));
    const char* text = field->text;
    const char* end = text + std::strlen(text);
    int y = 0;
    while (text < end) {
        const char* lineEnd = text;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
            ++lineEnd;
        // y is the top of the line and drawText wants the baseline. With an ascent of 12 and a
        // height of 15 the baselines are 12, 27 and 42. An empty line draws nothing but still
        // takes its height.
        drawFieldLine(painter, 0, 0, y + metrics.ascent(),
                      std::string_view(text, static_cast<std::size_t>(lineEnd - text)), tabs);
        // A break is passed over as two characters, CR and LF: in "ab\r\ncd" the line ends at 2
        // and the next starts at 4. The minimum keeps the pointer from passing the end when the
        // text closes with a single break character.
        text = lineEnd < end ? std::min(lineEnd + 2, end) : end;
        y += lineHeight;
    }
}

} // namespace zorvan
