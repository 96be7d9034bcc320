#include "meter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>

#include "qt_text.h"

namespace {

// A step that starts no phase pumps the events at most this often, so that
// fine-grained work (one step per row of a page image) pays almost nothing
// for its meter.
constexpr qint64 kPumpEveryMs = 4;

// The area of the bar (item 1001 of the original dialog).
class MeterBar : public QWidget {
public:
    MeterBar(QWidget* parent, const Meter& meter) : QWidget(parent), meter_(meter) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        const unsigned percent = meter_.percent();
        if (percent == 0) {
            painter.fillRect(rect(), palette().color(QPalette::Base));
            return;
        }
        const int width = static_cast<int>(static_cast<long>(percent > 100 ? 100 : percent) *
                                           this->width() / 100);
        painter.fillRect(QRect(0, 0, width, height()), QColor(255, 0, 0));
    }

private:
    const Meter& meter_;
};

} // namespace

class MeterWindow : public QWidget {
public:
    explicit MeterWindow(Meter& meter)
        : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
          meter_(meter) {
        setWindowTitle(QStringLiteral("METER"));
        // The original's dialog units (206 x 33, bar 190 x 12 at 10,0, button
        // 40 x 12 at 80,18) at about 1.5 pixels each.
        setFixedSize(309, 54);
        bar = new MeterBar(this, meter);
        bar->setGeometry(15, 2, 285, 20);
        button = new QPushButton(QStringLiteral("Abbruch"), this);
        button->setGeometry(120, 28, 60, 22);
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, this, [this] { meter_.cancel(); });
    }

    MeterBar* bar = nullptr;
    QPushButton* button = nullptr;

protected:
    // Esc and closing the window cancel like the button; the window stays
    // until the work ends.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            meter_.cancel();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        meter_.cancel();
        event->ignore();
    }

private:
    Meter& meter_;
};

Meter::Meter(const char* text, unsigned short total) : count_(total) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        hwnd_ = new MeterWindow(*this);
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
    const MeterCount::Redraw redraw = count_.count();
    if (redraw == MeterCount::Redraw::window)
        hwnd_->update();
    else if (redraw == MeterCount::Redraw::bar)
        hwnd_->bar->update();
    // The first step of a phase pumps at once; a grown bar is painted by the
    // next pump, which comes within a few milliseconds, so that a long phase
    // of fine steps pays for neither a pump nor a paint per percent.
    if (redraw == MeterCount::Redraw::window || sincePump_.hasExpired(kPumpEveryMs)) {
        QCoreApplication::processEvents();
        sincePump_.restart();
    }
    return 1;
}
