// The font dialog: our own, since Qt's has no colour. Scalable fonts only,
// with style, size in points, strike-out, underline, one of the sixteen
// basic colours, and a sample; "OK", "Abbrechen" and, when asked for,
// "&Hilfe".
#pragma once

#include <QDialog>

#include "font_dialog_record.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {

class FontDialog final : public QDialog {
public:
    FontDialog(const ChooseFontRecord& record, QWidget* parent);

    // The font chosen, in pixels of the record's device, and the colour.
    LogFont chosenFont() const;
    ColorRef chosenColor() const;

private:
    void buildLists();
    void showFamilyStyles();
    void sizeTyped();
    void showChoice();
    int typedPoints() const;

    ChooseFontRecord record_;
    QListWidget* families_ = nullptr;
    QListWidget* styles_ = nullptr;
    QLineEdit* size_ = nullptr;
    QListWidget* sizes_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QComboBox* colors_ = nullptr;
    QLabel* sample_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Runs the dialog modally for the record: 1 with the record's font and
// colour replaced, 0 when cancelled.
int runFontDialog(ChooseFontRecord& record);

} // namespace platform
