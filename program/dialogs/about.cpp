#include "about.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "about_memory.h"
#include "program_icon.h"
#include "qt_font.h"
#include "qt_text.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"

namespace zorvan {

namespace {

// SM_CXBORDER, SM_CYBORDER: the one-pixel border the main window's metrics
// use too; SM_CXICON, SM_CYICON.
constexpr int kBorder = 1;
constexpr int kIconSize = 32;

// Static texts are drawn as they were measured: broken at words, tabs
// expanded, "&" shown as it is.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;

// The screen's device context with a font selected.
class FontMeasure final : public TextMeasure {
public:
    explicit FontMeasure(const QFont& font) : metrics(font) {}

    std::optional<TextSize> calcRect(std::string_view text, int width) const override {
        const QRect rect = metrics.boundingRect(QRect(0, 0, width, 1 << 20), kTextFlags,
                                                platform::toQString(text));
        return TextSize{rect.width(), rect.height()};
    }
    int extent(std::string_view text) const override {
        return metrics.horizontalAdvance(platform::toQString(text));
    }
    int charHeight() const override { return platform::textMetricHeight(metrics); }

private:
    QFontMetrics metrics;
};

// A static text control ("static", left-aligned): its text on the box's
// background, wrapped inside the control.
class AboutText final : public QWidget {
public:
    AboutText(const std::string& text, QWidget* parent)
        : QWidget(parent), text_(platform::toQString(text)) {
        setObjectName(QStringLiteral("static"));
        setAccessibleName(text_);
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect(), kTextFlags, text_);
    }

private:
    QString text_;
};

QFont productFontOf(platform::FontHandle font) {
    return font ? platform::qFontOf(font->pixelFont) : QApplication::font();
}

// The screen the box is laid out for: the owner's, else the primary one.
QScreen* screenOf(const QWidget* owner) {
    if (owner) {
        if (QScreen* screen = QGuiApplication::screenAt(owner->frameGeometry().center()))
            return screen;
        return owner->screen();
    }
    return QGuiApplication::primaryScreen();
}

// The frame the window manager put around a top-level window.
QMargins frameMargins(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

AboutRect aboutRectOf(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace

AboutBox::AboutBox(QWidget* owner, const QIcon& icon, const Abm& abm, const AboutGrid& grid)
    : owner_(owner), icon_(icon), grid_(grid), abm_(abm) {
    setObjectName(QString::fromLatin1(aboutClassName()));
    setAttribute(Qt::WA_DeleteOnClose);
    // The system's window colour as background.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    resize(abm.cx, abm.cy);
    LWABOUTWNDPROC(this, AboutMessage::WM_CREATE, 0);
}

QWidget* AboutBox::control(int index) const {
    return index >= 0 && index < ctiCount ? controls_[index] : nullptr;
}

QString AboutBox::controlText(int index) const {
    if (const auto* text = dynamic_cast<const AboutText*>(control(index)))
        return text->text();
    if (const auto* button = qobject_cast<const QPushButton*>(control(index)))
        return button->text();
    return {};
}

void AboutBox::setControl(int index, QWidget* control) {
    controls_.at(index) = control;
}

bool AboutBox::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        QWidget::event(event);
        LWABOUTWNDPROC(this, AboutMessage::WM_ACTIVATE, 1);
        return true;
    }
    return QWidget::event(event);
}

void AboutBox::paintEvent(QPaintEvent*) {
    LWABOUTWNDPROC(this, AboutMessage::WM_PAINT, 0);
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // What the dialog-message handling does: Esc is the cancel command,
    // Enter the default button's.
    switch (event->key()) {
    case Qt::Key_Escape:
        LWABOUTWNDPROC(this, AboutMessage::WM_COMMAND, kAboutCancel);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        LWABOUTWNDPROC(this, AboutMessage::WM_COMMAND, kAboutButton);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void AboutBox::closeEvent(QCloseEvent* event) {
    // Default processing accepts: the window goes, which ends FAbout's loop.
    if (LWABOUTWNDPROC(this, AboutMessage::WM_CLOSE, 0) == 0)
        event->accept();
}

int LWABOUTWNDPROC(AboutBox* hwnd, AboutMessage message, std::uintptr_t wParam) {
    switch (message) {
    case AboutMessage::WM_CREATE:
        if (hwnd->owner())
            hwnd->owner()->setEnabled(false);
        // The system menu keeps moving and closing only: no minimising,
        // maximising, sizing or switching to the task list.
        hwnd->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                             Qt::MSWindowsFixedSizeDialogHint);
        hwnd->setFixedSize(hwnd->size());
        return 0;
    case AboutMessage::WM_ACTIVATE:
        if (wParam != 0)
            if (QWidget* button = hwnd->control(ctiButton))
                button->setFocus(Qt::ActiveWindowFocusReason);
        return 0;
    case AboutMessage::WM_PAINT:
        if (!hwnd->icon().isNull()) {
            QPainter painter(hwnd);
            hwnd->icon().paint(&painter,
                               QRect(hwnd->grid().dx, hwnd->grid().dy, kIconSize, kIconSize));
        }
        return 1;
    case AboutMessage::WM_COMMAND:
        if (wParam == kAboutButton || wParam == kAboutCancel)
            QMetaObject::invokeMethod(hwnd, &QWidget::close, Qt::QueuedConnection);
        return 1;
    case AboutMessage::WM_CLOSE:
        if (hwnd->owner())
            hwnd->owner()->setEnabled(true);
        return 0;
    }
    return 0;
}

QWidget* FCreateCti(AboutBox* parent, int index) {
    const Cti& cti = parent->layout().cti.at(index);
    if (cti.id == 0 && !cti.text)
        return nullptr;
    QWidget* control = nullptr;
    if (cti.id == kAboutButton || cti.id == kAboutPush) {
        auto* button = new QPushButton(platform::toQString(cti.text.value_or("")), parent);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(true);
        button->setDefault(cti.id == kAboutButton);
        const std::uint16_t id = cti.id;
        QObject::connect(button, &QPushButton::clicked, parent,
                         [parent, id] { LWABOUTWNDPROC(parent, AboutMessage::WM_COMMAND, id); });
        control = button;
    } else {
        control = new AboutText(cti.text.value_or(""), parent);
    }
    control->setGeometry(cti.x, cti.y, std::max(0, cti.cx - parent->grid().dx),
                         std::max(0, cti.cy - parent->grid().dy));
    parent->setControl(index, control);
    return control;
}

int FAbout(QWidget* owner, const QIcon& icon, const char* product, platform::FontHandle productFont,
           const char* notice, const char* caption) {
    const QPointer<QWidget> ownerWindow = owner ? owner->window() : nullptr;
    QScreen* screen = screenOf(ownerWindow);
    if (!screen)
        return 0;
    const AboutGrid grid = aboutGrid(kBorder, kBorder);

    // The figures are taken once, as the box is built.
    AboutContent content;
    if (!icon.isNull())
        content.iconWidth = content.iconHeight = kIconSize;
    if (product)
        content.product = product;
    if (notice)
        content.notice = notice;
    content.memory = platform::formatText("%ld KB frei", {freeMemoryKb()}, 63);
    content.resources = platform::formatText("%d%% frei", {freeSystemResources()}, 63);
    const QFont font = productFontOf(productFont);
    const Abm abm = layoutAbout(content, grid, screen->geometry().width(), FontMeasure(font),
                                FontMeasure(QApplication::font()));

    QPointer<AboutBox> box = new AboutBox(ownerWindow, icon, abm, grid);
    box->setWindowTitle(platform::toWindowTitle(caption ? caption : ""));

    // The window around the client area: the frame the owner's window has
    // (the window manager decorates both alike), none without an owner; the
    // frame the box really got once it shows.
    std::optional<AboutRect> over;
    QMargins frame;
    if (ownerWindow) {
        over = aboutRectOf(ownerWindow->frameGeometry());
        frame = frameMargins(*ownerWindow);
    }
    const AboutRect screenRect = aboutRectOf(screen->availableGeometry());
    const auto place = [&](const QMargins& margins) {
        const AboutRect rect = placeAbout(over, abm.cx + margins.left() + margins.right(),
                                          abm.cy + margins.top() + margins.bottom(), screenRect);
        box->move(rect.x, rect.y);
    };
    place(frame);

    for (int index = ctiProduct; index < ctiCount; ++index)
        FCreateCti(box, index);
    if (product && productFont)
        if (QWidget* line = box->control(ctiProduct))
            line->setFont(font);

    // The owner keeps the box above itself, without being its parent: a
    // disabled parent would disable the box too.
    if (ownerWindow && ownerWindow->windowHandle()) {
        box->winId();
        box->windowHandle()->setTransientParent(ownerWindow->windowHandle());
    }
    box->show();
    if (frameMargins(*box) != frame)
        place(frameMargins(*box));
    box->activateWindow();
    QEventLoop loop;
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();

    // The application ending leaves this loop with the box still there.
    if (box) {
        delete box.data();
        if (ownerWindow)
            ownerWindow->setEnabled(true);
    }
    if (ownerWindow)
        ownerWindow->activateWindow();
    return 1;
}

void mkAboutBox(QWidget* owner) {
    // Twice the height of the title bar's buttons, italic, Times New Roman's
    // metric twin.
    platform::LogFont logFont;
    logFont.lfHeight = static_cast<std::int16_t>(
        2 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
    logFont.lfItalic = 1;
    logFont.setFaceName("Liberation Serif");
    platform::FontHandle font = platform::createFontIndirect(logFont);
    FAbout(owner, programIcon(), loadString(kMsgAboutProduct).c_str(), font,
           loadString(kMsgAboutNotice).c_str(), loadString(kMsgAboutCaption).c_str());
    platform::deleteFont(font);
}

} // namespace zorvan
