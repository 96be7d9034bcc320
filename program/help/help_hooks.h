// F1 everywhere: in a dialog it presses the dialog's "&Hilfe" button, and
// every "&Hilfe" button (the program's dialogs and the file, font and print
// dialogs) shows the topic of the command that opened the dialog.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "dialog_seam.h"

class QAbstractButton;

namespace zorvan {

// Installed by the main window for as long as it lives.
class HelpHooks : public QObject {
public:
    explicit HelpHooks(QWidget* mainWindow);
    ~HelpHooks() override;
    HelpHooks(const HelpHooks&) = delete;
    HelpHooks& operator=(const HelpHooks&) = delete;

    // The button of `dialog` whose access key is H, or null.
    static QAbstractButton* helpButtonOf(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> mainWindow_;
    platform::DialogHelpHandler outer_;
};

} // namespace zorvan
