// Makes the example form of examples/: the scanned page antrag1.bmp as
// the background of page 1, text fields in different fonts and colours over
// its boxes, saved as the portable form antrag.fpo, and a set of data for it
// as antrag.dat.
//
//   make_example_form EXAMPLES_DIR
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "fieldsto.h"
#include "fieldwin.h"
#include "formpar.h"
#include "formular.h"
#include "formular_windows.h"
#include "image.h"
#include "imageview.h"
#include "units.h"

using namespace zorvan;

namespace {

// The position and size are whole millimetres from the page's top-left corner; main turns them
// into the twip edges of a rectangle.
struct ExampleField {
    int left, top, width, height; // millimetres on the page
    const char* face;
    // Positive here; main negates it for the font height.
    int points;
    int weight;
    bool italic;
    platform::ColorRef color;
    const char* text; // Windows-1252
};

// The boxes of the page, less a millimetre all round.
const ExampleField kFields[] = {
    {21, 51, 78, 8, "Arial", 12, 400, false, platform::rgb(0, 0, 160), "Meier"},
    {111, 51, 78, 8, "Arial", 12, 400, false, platform::rgb(0, 0, 160), "Hans"},
    {21, 73, 168, 8, "Times New Roman", 13, 400, false, platform::rgb(0, 0, 0),
     "Hauptstra\xdf"
     "e 12"},
    {21, 95, 28, 8, "Courier New", 12, 700, false, platform::rgb(0, 0, 0), "12345"},
    {61, 95, 128, 8, "Times New Roman", 13, 400, false, platform::rgb(0, 0, 0), "Musterstadt"},
    {21, 117, 58, 8, "Courier New", 14, 700, false, platform::rgb(170, 0, 0), "M-AB 1234"},
    {21, 139, 168, 38, "Arial", 11, 400, true, platform::rgb(0, 100, 0),
     "Ich wohne in der Innenstadt und brauche\r\neinen Anwohnerparkausweis f\xfcr mein Auto."},
    {21, 201, 78, 8, "Arial", 11, 400, false, platform::rgb(0, 0, 0), "Musterstadt, 16.12.2026"},
    {111, 201, 78, 8, "Times New Roman", 16, 400, true, platform::rgb(0, 0, 160), "H. Meier"},
};

// Twips are 16-bit and a millimetre is about 56.7 of them, so the largest edge in the table, 189
// mm, gives roughly 10700, well under the limit of 32767.
std::int16_t mm(int millimetres) {
    return mm2twip(static_cast<short>(millimetres));
}

} // namespace

// Returns 2 for a wrong argument count, 1 when the bitmap cannot be read or an output cannot be
// written, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example_form EXAMPLES_DIR\n");
        return 2;
    }
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string dir = argv[1];
    // mkField and the text calls below draw on these two stores, so both are set up before the
    // first field is made.
    fieldInitMem();
    textFieldInitMem();

    for (int i = 0; i < Formular::maxPages; ++i)
        theForm.page(i).paper = NamedParameter(Unit::cm, 210, 297, "DINA4");

    const std::string bitmap = dir + "/antrag1.bmp";
    std::unique_ptr<Image> image(Image::processHeader(bitmap.c_str()));
    const int file = ::open(bitmap.c_str(), O_RDONLY);
    SilentProgress quiet;
    // The order matters: readImage runs only with an image made from the header and an open
    // descriptor.
    if (!image || file < 0 || image->readImage(file, quiet) != 0) {
        std::fprintf(stderr, "cannot read %s\n", bitmap.c_str());
        return 1;
    }
    ::close(file);
    // release() ends the unique_ptr's ownership, so `image` is null from here on.
    theForm.page(0).setImage(image.release());
    theForm.page(0).setImageName("antrag1.bmp");

    // Parent of all the field windows, so it must outlive their use; declared after `app`, it is
    // destroyed before it.
    QWidget pageArea;
    for (const ExampleField& f : kFields) {
        Field* field = mkField(textFieldType);
        platform::LogFont font;
        font.lfHeight = static_cast<std::int16_t>(-f.points);
        font.lfWeight = static_cast<std::int16_t>(f.weight);
        font.lfItalic = f.italic ? 1 : 0;
        font.setFaceName(f.face);
        // Left plus width is summed in millimetres before converting: the first field, 21 + 78,
        // has its right edge at 99 mm.
        textFieldBuild(field, {mm(f.left), mm(f.top), mm(f.left + f.width), mm(f.top + f.height)},
                       font, f.color);
        textFieldSetText(asTextField(field), f.text);
        putField(theForm.store(0), createFieldWindow(&pageArea, field), field, 1);
    }

    // The writers below get no path as an argument, so the names are set on the form first.
    theForm.setFname(dir + "/antrag.fpo");
    theForm.setDname(dir + "/antrag.dat");
    // Zero means success; the data file is written only after the form was.
    if (write(theForm, quiet) != 0 || theForm.writeData() != 0)
        return 1;
    std::printf("made %s and %s\n", theForm.getName().c_str(), theForm.getDName().c_str());
    return 0;
}
