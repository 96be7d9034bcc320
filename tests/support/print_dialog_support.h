// Answering Qt's print dialog in tests: the dialog is found as the child of
// its owner once it shows and is answered through its own controls, found
// by the names Qt gives them.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Runs `answer` on the first visible dialog `find` gives, from the event
// loop of that dialog. A dialog still open after `patience` milliseconds is
// rejected, so that a test fails instead of hanging.
class AnswerWhenShown {
public:
    AnswerWhenShown(std::function<QDialog*()> find, std::function<void(QDialog&)> answer,
                    int patience = 30000)
        : find_(std::move(find)), answer_(std::move(answer)), patience_(patience) {
        waited_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(10);
    }
    bool answered() const { return answered_; }

private:
    void look() {
        QDialog* dialog = find_();
        if (!answered_ && dialog && dialog->isVisible()) {
            answered_ = true;
            answer_(*dialog);
        } else if (waited_.elapsed() > patience_) {
            timer_.stop();
            if (QWidget* modal = QApplication::activeModalWidget())
                if (auto* stuck = qobject_cast<QDialog*>(modal))
                    stuck->reject();
        }
    }

    std::function<QDialog*()> find_;
    std::function<void(QDialog&)> answer_;
    int patience_;
    QTimer timer_;
    QElapsedTimer waited_;
    bool answered_ = false;
};

// Answers the print dialog owned by `owner` with `answer`.
inline AnswerWhenShown answerPrintDialog(QWidget* owner,
                                         std::function<void(QPrintDialog&)> answer) {
    return AnswerWhenShown(
        [owner] { return owner->findChild<QPrintDialog*>(); },
        [answer](QDialog& dialog) { answer(static_cast<QPrintDialog&>(dialog)); });
}

template <class Control> Control* dialogControl(const QObject* dialog, const char* name) {
    return dialog->findChild<Control*>(QLatin1String(name));
}

inline QComboBox* printerList(const QPrintDialog& dialog) {
    return dialogControl<QComboBox>(&dialog, "printers");
}

inline void choosePrinter(QPrintDialog& dialog, const QString& name) {
    QComboBox* printers = printerList(dialog);
    printers->setCurrentIndex(printers->findText(name));
}

// The last entry of Qt's printer list prints into a PDF file.
inline void choosePdfFile(QPrintDialog& dialog, const QString& path) {
    QComboBox* printers = printerList(dialog);
    printers->setCurrentIndex(printers->count() - 1);
    dialogControl<QLineEdit>(&dialog, "filename")->setText(path);
}

inline void chooseRange(QPrintDialog& dialog, int from, int to) {
    dialogControl<QRadioButton>(&dialog, "printRange")->setChecked(true);
    dialogControl<QSpinBox>(&dialog, "from")->setValue(from);
    dialogControl<QSpinBox>(&dialog, "to")->setValue(to);
}

inline void chooseCopies(QPrintDialog& dialog, int copies) {
    dialogControl<QSpinBox>(&dialog, "copies")->setValue(copies);
}

inline QPushButton* helpButton(const QDialog& dialog) {
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Hilfe"))
            return button;
    return nullptr;
}

// "Drucken" (OK): the dialog checks its fields and takes the choice.
inline void pressPrint(QDialog& dialog) {
    auto* box = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    box->button(QDialogButtonBox::Ok)->click();
}

// Opens the printer-setup dialog ("Properties") and runs `answer` in it;
// returns when the user has closed it.
inline void openPrinterSetup(QPrintDialog& dialog, std::function<void(QDialog&)> answer) {
    AnswerWhenShown setup(
        [&dialog]() -> QDialog* {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return modal && modal->parent() == &dialog ? modal : nullptr;
        },
        std::move(answer));
    dialogControl<QPushButton>(&dialog, "properties")->click();
}

inline void chooseOrientation(QDialog& setup, bool landscape) {
    dialogControl<QRadioButton>(&setup, landscape ? "landscape" : "portrait")->click();
}
