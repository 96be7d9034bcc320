#include "meter.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "dialog_builder.h"
#include "dialog_resource.h"
#include "qt_text.h"

namespace zorvan {

namespace {

// Steps pump the events at most this often (the first step of a meter at
// once), so that fine-grained work (one step per row of a page image) pays
// almost nothing for its meter while the application still answers within
// a few hundredths of a second.
constexpr qint64 kPumpEveryMs = 10;

// The items of the template "Meter".
constexpr int kBarItem = 1001;
constexpr int kCancelCommand = 2;

// Paints the bar over the static text that marks its area, instead of the
// text's own painting.
class BarPainter : public QObject {
public:
    BarPainter(QObject* parent, const Meter& meter) : QObject(parent), meter_(meter) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        auto* bar = static_cast<QWidget*>(watched);
        QPainter painter(bar);
        painter.setPen(Qt::NoPen);
        const unsigned percent = meter_.percent();
        if (percent == 0) {
            painter.fillRect(bar->rect(), bar->palette().color(QPalette::Base));
            return true;
        }
        const int width =
            static_cast<int>(static_cast<long>(percent > 100 ? 100 : percent) * bar->width() / 100);
        painter.fillRect(QRect(0, 0, width, bar->height()), QColor(255, 0, 0));
        return true;
    }

private:
    const Meter& meter_;
};

} // namespace

// The window of the template "Meter": caption, bar and "Abbruch". The
// button, Esc and closing the window all cancel; the window stays until the
// work ends.
class MeterWindow : public QWidget {
public:
    MeterWindow(Meter& meter, const platform::DialogTemplate& dialogTemplate) {
        auto* controls = new platform::DialogControls(dialogTemplate, this);
        bar = controls->control(kBarItem);
        if (bar != nullptr)
            bar->installEventFilter(new BarPainter(bar, meter));
        QObject::connect(controls, &platform::DialogControls::command, this, [&meter](int id) {
            if (id == kCancelCommand)
                meter.cancel();
        });
    }

    QWidget* bar = nullptr;
};

Meter::Meter(const char* text, unsigned short total) : count_(total) {
    const platform::DialogTemplate* dialogTemplate = programDialog("Meter");
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
        dialogTemplate != nullptr) {
        hwnd_ = new MeterWindow(*this, *dialogTemplate);
        if (text != nullptr)
            hwnd_->setWindowTitle(platform::toWindowTitle(text));
        hwnd_->show();
        hwnd_->update();
    }
    sincePump_.start();
}

Meter::~Meter() {
    delete hwnd_.data();
}

QWidget* Meter::window() const {
    return hwnd_.data();
}

void Meter::setup(const char* text, unsigned short total) {
    count_.setup(total);
    if (text != nullptr && hwnd_ != nullptr)
        hwnd_->setWindowTitle(platform::toWindowTitle(text));
}

int Meter::step() {
    if (hwnd_ == nullptr || cancelled_)
        return 0;
    // Only the bar shows the count: caption and button stay as they are, so
    // a new phase (which the window's wipe would show) repaints the bar
    // alone. The paint waits for the next pump.
    if (count_.count() != MeterCount::Redraw::none && hwnd_->bar != nullptr)
        hwnd_->bar->update();
    if (!pumped_ || sincePump_.hasExpired(kPumpEveryMs)) {
        QCoreApplication::processEvents();
        sincePump_.restart();
        pumped_ = true;
    }
    return 1;
}

} // namespace zorvan
