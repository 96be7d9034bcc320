// calibration_dialog_show: the calibration dialog of the form program as it
// opens after the sheet went to a printer, for pictures of it. The sheet is
// an A4 sheet of the printer "Laserdrucker im Büro"; the measured places of
// a printer that prints 1 mm too far right and 0.5 mm too low, with mark 3
// measured a little off, are typed in, so that offset, scale and residuals
// show. The dialog stays until it is closed; nothing is saved when it is
// cancelled. Run by tools/make-calibration-screenshot.sh under Xvfb.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "calibration_dialog.h"
#include "calibration_rules.h"
#include "dialog_builder.h"
#include "settings.h"

using namespace zorvan;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const PrintedSheet sheet{"Laserdrucker im B\xFCro", 210 * kTwipsPerMm, 297 * kTwipsPerMm};
    const char* const measured[kMarkCount][2] = {{"2,60", "2,55"},
                                                 {"18,58", "2,55"},
                                                 {"10,63", "14,90"},
                                                 {"2,60", "27,24"},
                                                 {"18,59", "27,25"}};
    QTimer::singleShot(0, [&measured] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* controls = dialog ? dialog->findChild<platform::DialogControls*>() : nullptr;
        if (!controls)
            return;
        for (int i = 0; i < kMarkCount; ++i) {
            controls->control<QLineEdit>(kMeasuredLeft + i)->setText(measured[i][0]);
            controls->control<QLineEdit>(kMeasuredTop + i)->setText(measured[i][1]);
        }
        controls->control<QLineEdit>(kMeasuredLeft)->setFocus();
    });
    return calibrationDialog(nullptr, sheet, Unit::cm) == 1 ? 0 : 1;
}
