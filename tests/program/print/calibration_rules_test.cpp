/*
 * Checks how a printer's misplacement is measured, corrected and stored. Each axis is modelled as
 * an offset plus a scale: readings of the marks on a test sheet are fitted to that model, and the
 * result is then used backwards to shift what is sent to the printer. Lengths are worked out in
 * twips, while typed measures are whole numbers of small centimetre or inch steps and stored
 * values are whole micrometres and millionths. The fit, the text conversion and the profile file
 * are tested apart, each with its own data.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include "calibration_rules.h"
#include "profile_file.h"
#include "read_file.h"
#include "temp_dir.h"

using namespace zorvan;

namespace {

// A twip is 1/1440 inch, so an A4 sheet is about 11906 by 16838 twips.
constexpr double kA4Width = 210 * kTwipsPerMm;
constexpr double kA4Height = 297 * kTwipsPerMm;

// The readings of an A4 sheet whose printer puts a place p at
// offset + scale * p, with `wrong` (mm) added to mark `mistyped`'s x.
std::array<MarkReading, kMarkCount> readingsOf(PrinterCorrection printer, int mistyped = -1,
                                               double wrong = 0) {
    const auto marks = calibrationMarks(kA4Width, kA4Height);
    std::array<MarkReading, kMarkCount> readings{};
    for (int i = 0; i < kMarkCount; ++i) {
        const PaperPoint n = marks[i];
        // Without a mistyped mark the readings follow the model exactly, so the fit has to find
        // the printer's own numbers again. The default index of -1 matches no mark.
        readings[i] = {
            n,
            {printer.x.offset + printer.x.scale * n.x, printer.y.offset + printer.y.scale * n.y}};
        if (i == mistyped)
            readings[i].measured.x += wrong * kTwipsPerMm;
    }
    return readings;
}

// The fit must tell small measuring errors from typing errors: 0.3 mm on one mark is accepted, 5
// mm is not. The marks are counted from 0, so 4 in the last case is the fifth one.
TEST(CalibrationFit, FindsOffsetAndScaleAndReportsAMistypedMark) {
    struct Case {
        const char* what;
        double offsetXMm, scaleX, offsetYMm, scaleY;
        int mistyped;
        double wrongMm;
        bool tooLarge;
    };
    const Case cases[] = {
        {"nothing", 0, 1, 0, 1, -1, 0, false},
        {"offset only", 1.5, 1, -0.8, 1, -1, 0, false},
        {"scale only", 0, 1.01, 0, 0.995, -1, 0, false},
        {"both", -2.2, 0.992, 1.3, 1.004, -1, 0, false},
        {"a mark measured 0.3 mm off", 1, 1, 1, 1, 2, 0.3, false},
        {"a mark typed 5 mm off", 1, 1, 1, 1, 2, 5, true},
        {"the last mark typed 10 mm off", 0, 1.01, 0, 1, 4, -10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrinterCorrection printer{{c.offsetXMm * kTwipsPerMm, c.scaleX},
                                        {c.offsetYMm * kTwipsPerMm, c.scaleY}};
        const auto fit = fitCalibration(readingsOf(printer, c.mistyped, c.wrongMm));
        ASSERT_TRUE(fit);
        EXPECT_EQ(residualTooLarge(*fit), c.tooLarge);
        // With exact readings only floating-point rounding is left, which is why the tolerances
        // are so narrow. With a wrong mark the fitted values are themselves pulled away from the
        // printer's, so only the blame and the size of the residual are checked.
        if (c.mistyped < 0) {
            EXPECT_NEAR(fit->deviation.x.offset, printer.x.offset, 1e-6);
            EXPECT_NEAR(fit->deviation.y.offset, printer.y.offset, 1e-6);
            EXPECT_NEAR(fit->deviation.x.scale, printer.x.scale, 1e-9);
            EXPECT_NEAR(fit->deviation.y.scale, printer.y.scale, 1e-9);
            EXPECT_NEAR(fit->worstResidual, 0, 1e-6);
        } else {
            EXPECT_EQ(fit->worstMark, c.mistyped);
            // Least squares spreads the error: the wrong mark keeps most of it.
            EXPECT_GT(fit->worstResidual, 0.5 * std::abs(c.wrongMm) * kTwipsPerMm);
        }
        // This holds even for the mistyped marks: one wrong reading of 5 or 10 mm still gives a
        // believable deviation. The plausibility check alone would let it through, so
        // residualTooLarge is needed as well.
        EXPECT_TRUE(plausibleDeviation(fit->deviation));
    }
}

// place has to undo the printer's deviation, not repeat it. With an offset of -2.2 mm and a scale
// of 0.992, a point wanted at x = 0 must be sent at about 2.218 mm, since 0.992 * 2.218 - 2.2 is
// about 0.
TEST(CalibrationFit, CorrectedPlacesLandWhereTheyAreMeant) {
    const PrinterCorrection printer{{-2.2 * kTwipsPerMm, 0.992}, {1.3 * kTwipsPerMm, 1.004}};
    for (const PaperPoint wanted :
         {PaperPoint{0, 0}, PaperPoint{1440, 2880}, PaperPoint{11000, 16000}}) {
        const PaperPoint sent = printer.place(wanted);
        EXPECT_NEAR(printer.x.offset + printer.x.scale * sent.x, wanted.x, 1e-9);
        EXPECT_NEAR(printer.y.offset + printer.y.scale * sent.y, wanted.y, 1e-9);
    }
    EXPECT_TRUE(PrinterCorrection{}.isIdentity());
    EXPECT_EQ(PrinterCorrection{}.place({123.5, 77}), (PaperPoint{123.5, 77}));
}

// One bad value on either axis is enough for a refusal. Offsets of 19 mm pass in both directions
// and 25 mm does not; scales of 0.96 and 1.04 pass and 1.08 does not.
TEST(CalibrationFit, RefusesDeviationsNoPrinterHas) {
    EXPECT_FALSE(plausibleDeviation({{25 * kTwipsPerMm, 1}, {0, 1}}));
    EXPECT_FALSE(plausibleDeviation({{0, 1}, {0, 1.08}}));
    // NaN compares false with everything, so a check that only asks whether the value lies beyond
    // a limit would accept it.
    EXPECT_FALSE(plausibleDeviation({{0, std::nan("")}, {0, 1}}));
    EXPECT_TRUE(plausibleDeviation({{19 * kTwipsPerMm, 0.96}, {-19 * kTwipsPerMm, 1.04}}));
}

// As with parseNumber, the result counts the last decimal place, but a second comma is refused
// here, where parseNumber takes "2,1,5" as 215.
TEST(CalibrationMeasures, ReadAndWrittenWithADecimalComma) {
    struct Case {
        const char* text;
        int decimals;
        std::optional<long> value;
    };
    const Case cases[] = {
        {"2,5", 2, 250},
        {"2,50", 2, 250},
        {"25", 2, 2500},
        {" 12,3", 2, 1230},
        {"0,05", 2, 5},
        {"1,234", 2, std::nullopt},
        {"1,234", 3, 1234},
        {"", 2, std::nullopt},
        {"2.5", 2, std::nullopt},
        {"-1", 2, std::nullopt},
        {"1,2,3", 2, std::nullopt},
        {"99999999999999999999", 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseMeasure(c.text, c.decimals), c.value);
    }
    EXPECT_EQ(printMeasure(250, 2), "2,50");
    EXPECT_EQ(printMeasure(200, 2), "2");
    EXPECT_EQ(printMeasure(5, 2), "0,05");
    // The whole part is 0 and can't carry the sign, so the minus has to be written separately.
    // Such a text can be printed but not read back, as parseMeasure refuses a minus.
    EXPECT_EQ(printMeasure(-5, 2), "-0,05");
    EXPECT_EQ(printMeasure(1234, 3), "1,234");
    // A tenth of a millimetre in cm, a thousandth of an inch.
    EXPECT_EQ(measureDecimals(Unit::cm), 2);
    EXPECT_EQ(measureDecimals(Unit::inch), 3);
    // 250 is 2,50 cm, hence 25 mm; in inches 1000 is 1,000 inch, hence 1440 twips.
    EXPECT_NEAR(measureToTwips(250, Unit::cm), 25 * kTwipsPerMm, 1e-9);
    EXPECT_NEAR(measureToTwips(1000, Unit::inch), 1440, 1e-9);
    EXPECT_EQ(twipsToMeasure(25 * kTwipsPerMm, Unit::cm), 250);
    EXPECT_EQ(twipsToMeasure(720, Unit::inch), 500);
}

// The printer's name becomes part of a section name. Blanks and square brackets are
// percent-encoded there, as a plain "]" could be taken for the end of the section header.
TEST(CalibrationStore, EachPrinterHasItsOwnSection) {
    TempDir dir;
    const std::string path = dir.file("Zorvan.ini");
    dir.writeText("Zorvan.ini", "[Zorvan]\r\nDaten=/tmp\r\n");
    const PrinterCorrection laser{{1.5 * kTwipsPerMm, 1.002}, {-0.75 * kTwipsPerMm, 0.998}};
    {
        // The writing object goes out of scope before the file is opened anew, so the values below
        // come from the disk and not from memory.
        platform::ProfileFile file(path);
        writeCalibration(file, "HP LaserJet [2]", laser);
        ASSERT_TRUE(file.save());
    }
    const platform::ProfileFile file(path);
    const auto read = readCalibration(file, "HP LaserJet [2]");
    ASSERT_TRUE(read);
    // Micrometres and millionths.
    EXPECT_NEAR(read->x.offset, laser.x.offset, 0.001 * kTwipsPerMm);
    // Storing whole micrometres and millionths loses the rest, so the values come back only to
    // within one such step.
    EXPECT_NEAR(read->y.offset, laser.y.offset, 0.001 * kTwipsPerMm);
    EXPECT_NEAR(read->x.scale, laser.x.scale, 1e-6);
    EXPECT_NEAR(read->y.scale, laser.y.scale, 1e-6);
    // A name must match as a whole: the start of a stored name finds nothing, and neither does the
    // program's own section, which has no printer prefix.
    EXPECT_FALSE(readCalibration(file, "HP LaserJet"));
    EXPECT_FALSE(readCalibration(file, "Zorvan"));
    // Saving a calibration must leave the other sections of the file as they were.
    EXPECT_EQ(file.getString("Zorvan", "Daten", "", 255), "/tmp");

    const std::string text = readFile(path);
    EXPECT_NE(text.find("[Drucker:HP%20LaserJet%20%5B2%5D]"), std::string::npos);
    EXPECT_NE(text.find("VersatzX=1500"), std::string::npos);
    EXPECT_NE(text.find("SkalaY=998000"), std::string::npos);
}

// Each section has a single fault. In the first, the three values present are acceptable and the
// fourth is missing; in the second, all four are there but VersatzX is out of range. A caller gets
// no correction at all in either case, not a partial one.
TEST(CalibrationStore, DamagedOrImplausibleValuesCountAsNone) {
    TempDir dir;
    dir.writeText("Zorvan.ini", "[Drucker:a]\r\nVersatzX=12\r\nSkalaX=1000000\r\nVersatzY=0\r\n"
                                "[Drucker:b]\r\nVersatzX=90000\r\nSkalaX=1000000\r\nVersatzY=0\r\n"
                                "SkalaY=1000000\r\n");
    const platform::ProfileFile file(dir.file("Zorvan.ini"));
    EXPECT_FALSE(readCalibration(file, "a")); // no SkalaY
    EXPECT_FALSE(readCalibration(file, "b")); // 90 mm
}

} // namespace
