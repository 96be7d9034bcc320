/*
 * Runs the window in which a user types where each calibration mark was printed, and stores the
 * printer's deviation fitted from those distances. Each change in a field runs showFit(), which
 * parses all the fields, fits them and shows the result, or dashes while a field does not parse.
 * Buttons and F1 go through command(). Saving takes the same path through readings() and
 * fitCalibration(), but stops at the first failed check and writes the settings only after the
 * last one. Typed numbers are counted in the unit's smallest step, while marks and fits are in
 * twips.
 */
#include "calibration_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <array>
#include <cmath>

#include "ansi_text.h"
#include "calibration_rules.h"
#include "dialog_builder.h"
#include "dialog_resource.h"
#include "help.h"
#include "profile_file.h"
#include "qt_text.h"
#include "settings.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"
#include "util.h"

namespace zorvan {

namespace {

// The longest text taken from the string table.
constexpr std::size_t kTextChars = 255;
constexpr const char* kNoValue = "\x96"; // an en dash: nothing to show yet

std::string tableText(unsigned id, std::initializer_list<platform::FormatArg> args = {}) {
    return platform::formatText(loadString(id, kTextChars), args, kTextChars);
}

// The dialog's window: the template's controls and the rules behind them.
class CalibrationWindow final : public QDialog {
public:
    // If the template cannot be found, controls_ stays null and the constructor stops after the
    // title, so the lookups below have to cope with a null controls_.
    CalibrationWindow(QWidget* owner, const PrintedSheet& sheet, Unit unit)
        : QDialog(owner), sheet_(sheet), unit_(unit), decimals_(measureDecimals(unit)),
          unitName_(loadString(unit == Unit::inch ? kMsgUnitInch : kMsgUnitCm, 15)),
          marks_(calibrationMarks(sheet.paperWidth, sheet.paperHeight)) {
        if (const platform::DialogTemplate* dialog = programDialog("Kalibrieren")) {
            controls_ = new platform::DialogControls(*dialog, this);
            connect(controls_, &platform::DialogControls::command, this,
                    [this](int id) { command(id); });
        }
        setWindowTitle(platform::toWindowTitle(tableText(kMsgCalibrateTitle, {sheet.device})));
        if (!controls_)
            return;
        for (int i = 0; i < kMarkCount; ++i) {
            setText(kNominalText + i,
                    printMeasure(twipsToMeasure(marks_[i].x, unit_), decimals_) + " / " +
                        printMeasure(twipsToMeasure(marks_[i].y, unit_), decimals_));
            for (QLineEdit* edit : {edit(kMeasuredLeft + i), edit(kMeasuredTop + i)})
                if (edit)
                    connect(edit, &QLineEdit::textChanged, this, [this] { showFit(); });
        }
        // The example is the first mark's nominal distance plus three of the smallest steps, so a
        // nominal 150 at two decimals gives "1,53".
        const std::string example = printMeasure(twipsToMeasure(marks_[0].x, unit_) + 3, decimals_);
        setText(kUnitText, tableText(kMsgCalibrationUnitLine, {unitName_, example}));
        // F1 presses "&Hilfe", as in every dialog of the program.
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
        connect(f1, &QShortcut::activated, this, [this] { command(kCalibrationHelp); });
        // textChanged has not fired yet, so this first call puts the result lines into their
        // initial state.
        showFit();
    }

private:
    // Null when the template is missing or the lookup finds no such field; callers test for it.
    QLineEdit* edit(int id) const {
        return controls_ ? controls_->control<QLineEdit>(id) : nullptr;
    }

    void setText(int id, const std::string& text) {
        if (auto* label = controls_ ? controls_->control<QLabel>(id) : nullptr)
            label->setText(platform::toQString(text));
    }

    // A count of the unit's smallest steps: "12,5" at two decimals gives 1250. Empty for a missing
    // field, for text that cannot be converted and for text that is not a measure.
    std::optional<long> measured(int id) const {
        const QLineEdit* field = edit(id);
        if (!field)
            return std::nullopt;
        const auto text = platform::fromQString(field->text());
        return text ? parseMeasure(*text, decimals_) : std::nullopt;
    }

    // The readings of all marks, or the first field without a number.
    std::optional<std::array<MarkReading, kMarkCount>> readings(int* invalid = nullptr) const {
        std::array<MarkReading, kMarkCount> readings{};
        for (int i = 0; i < kMarkCount; ++i) {
            const auto left = measured(kMeasuredLeft + i);
            const auto top = measured(kMeasuredTop + i);
            if (!left || !top) {
                // The left field is reported first when both are bad. If only the top distance of
                // mark index 2 is bad, the result is 211 + 2 = 213.
                if (invalid)
                    *invalid = left ? kMeasuredTop + i : kMeasuredLeft + i;
                return std::nullopt;
            }
            // The fit compares the two points directly, so the typed counts are turned into twips
            // like the nominal place.
            readings[i] = {marks_[i], {measureToTwips(*left, unit_), measureToTwips(*top, unit_)}};
        }
        return readings;
    }

    // Gives the number without its unit; the texts that need one take unitName_ as a separate
    // argument.
    std::string distance(double twips) const {
        return printMeasure(twipsToMeasure(twips, unit_), decimals_);
    }

    // The fit of what is typed so far; dashes while a field is not a number.
    void showFit() {
        // The fit needs all marks, so a single field that does not parse turns every result line
        // back to dashes.
        const auto typed = readings();
        const auto fit = typed ? fitCalibration(*typed) : std::nullopt;
        for (int i = 0; i < kMarkCount; ++i)
            setText(kResidualText + i,
                    fit ? distance(std::hypot(fit->residuals[i].x, fit->residuals[i].y))
                        : kNoValue);
        if (!fit) {
            setText(kOffsetText, kNoValue);
            setText(kScaleText, kNoValue);
            setText(kWarningText, "");
            return;
        }
        const PrinterCorrection& d = fit->deviation;
        setText(kOffsetText,
                tableText(kMsgCalibrationOffsetLine,
                          {distance(d.x.offset), unitName_, distance(d.y.offset), unitName_}));
        // Percent with two decimals: a scale of 1.0025 becomes 10025 and prints as "100,25", while
        // exactly 1 prints as "100".
        auto percent = [](double scale) { return printMeasure(std::lround(scale * 10000), 2); };
        setText(kScaleText,
                tableText(kMsgCalibrationScaleLine, {percent(d.x.scale), percent(d.y.scale)}));
        // Marks are counted from 0 in the code and from 1 in the texts. This is only a hint;
        // save() asks about the same condition.
        setText(kWarningText,
                residualTooLarge(*fit) ? tableText(kMsgRemeasureMark, {fit->worstMark + 1}) : "");
    }

    void command(int id) {
        switch (id) {
        case kCalibrationSave:
            save();
            break;
        case kCalibrationCancel:
            reject();
            break;
        case kCalibrationNominal:
            // Every text that changes here triggers showFit() through textChanged, so the result
            // lines follow without a call of their own. The values are rounded to the unit's
            // decimals, so the fit may differ slightly from no deviation at all.
            for (int i = 0; i < kMarkCount; ++i) {
                if (QLineEdit* left = edit(kMeasuredLeft + i))
                    left->setText(platform::toQString(distance(marks_[i].x)));
                if (QLineEdit* top = edit(kMeasuredTop + i))
                    top->setText(platform::toQString(distance(marks_[i].y)));
            }
            break;
        case kCalibrationHelp:
            helpOnDialog(parentWidget());
            break;
        default:
            break;
        }
    }

    void focusField(int id) {
        if (QLineEdit* field = edit(id)) {
            field->setFocus();
            field->selectAll();
        }
    }

    // Each failed check returns with the dialog still open and the typed values kept, so the user
    // can correct them and save again.
    void save() {
        int invalid = kMeasuredLeft;
        const auto typed = readings(&invalid);
        if (!typed) {
            printError(kMsgEnterNumber);
            focusField(invalid);
            return;
        }
        // Fitted again from the fields as they are now; showFit() keeps no result that could be
        // used here.
        const auto fit = fitCalibration(*typed);
        if (!fit || !plausibleDeviation(fit->deviation)) {
            printError(kMsgNoPrinterCorrection);
            focusField(kMeasuredLeft);
            return;
        }
        // A large residual can be accepted, unlike an implausible deviation. Any answer but yes
        // leads back to the left field of the worst mark, for mark index 4 field 205.
        if (residualTooLarge(*fit) &&
            YesNoQuery(kMsgMarkAside, fit->worstMark + 1, distance(fit->worstResidual),
                       unitName_) != IDYES) {
            focusField(kMeasuredLeft + fit->worstMark);
            return;
        }
        const std::string file = settingsFilePath();
        platform::ProfileFile settings(file);
        // Stopping here keeps a settings file that could not be read from being written over.
        if (settings.state() == platform::ProfileFile::State::unreadable) {
            printError(kMsgSettingsUnreadable, platform::hostNameForText(file));
            return;
        }
        writeCalibration(settings, sheet_.device, fit->deviation);
        if (!settings.save()) {
            printError(kMsgCannotWriteFile, platform::hostNameForText(file));
            return;
        }
        // Reached only after save() reported success, so a result of 1 from calibrationDialog()
        // means that the calibration was stored.
        accept();
    }

    PrintedSheet sheet_;
    Unit unit_;
    int decimals_;
    std::string unitName_;
    // The one source for the nominal labels, the nominal button and the fit; its index is also the
    // offset into the fields' id ranges.
    std::array<PaperPoint, kMarkCount> marks_;
    platform::DialogControls* controls_ = nullptr;
};

} // namespace

// The help context is read before the dialog sets its own and is set again once exec() returns,
// whichever way the dialog was closed.
int calibrationDialog(QWidget* owner, const PrintedSheet& sheet, Unit unit) {
    const unsigned short context = helpState().helpContext;
    helpEnterMenu(kContextCalibrationDialog);
    CalibrationWindow window(owner, sheet, unit);
    const int result = window.exec() == QDialog::Accepted ? 1 : 0;
    helpEnterMenu(context);
    return result;
}

} // namespace zorvan
