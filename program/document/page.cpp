/*
 * Holds the form's ten pages and converts each page's header line of a form file to and from its
 * fields. A page owns its image: the destructor and setImage delete it, while newImage leaves the
 * old one to the caller. readHeader only marks that an image record is to follow; setting an image
 * later clears that mark.
 */
#include "page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "image.h"
#include "rawfile.h"
#include "tokenize.h"

namespace zorvan {

namespace {

Page thePages[10];

// The page header's word for a page without image name.
constexpr const char* kNoImage = "*noimage*";

} // namespace

Page* const Page::root = thePages;

Page::~Page() {
    delete image;
}

Image* Page::operator()() const {
    return image;
}

void Page::newImage(Image* newOne) {
    image = newOne;
    imageMark = false;
}

void Page::setImage(Image* newOne) {
    // Setting the image the page already has must not delete it, or the page would keep a dangling
    // pointer; the mark is still cleared.
    if (image != newOne)
        delete image;
    newImage(newOne);
}

void Page::markImageRecord() {
    setImage(nullptr);
    // Comes after setImage, which ends in newImage and would clear the mark again.
    imageMark = true;
}

void Page::moveImage(Page& target) {
    if (!image)
        return;
    target.setImage(image);
    // The target owns the image now; a pointer kept here would lead to a second delete.
    image = nullptr;
}

int Page::readImage(int file, Progress& meter) {
    return image ? image->readImage(file, meter) : -1;
}

int Page::writeImage(int file, int portable, Progress& meter) {
    if (!image)
        return 0;
    return portable ? image->writeDib(file, meter) : image->writeDdb(file, meter);
}

namespace {

// The image name as one word of the page header: a name with a blank in
// it is quoted, as the tokenizer reads quoted words. Names hold no double
// quote (imageNameFor).
std::string headerWord(const char* imageName) {
    if (imageName[0] == '\0')
        return kNoImage;
    const std::string name = imageName;
    if (name.find_first_of(" \t\r\n") == std::string::npos)
        return name;
    // Unquoted, a name such as my form.bmp would be read as two words and shift the fields after
    // it.
    return '"' + name + '"';
}

} // namespace

int Page::writeHeader(int file) const {
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%s %d %d %s %d\n",
                                     headerWord(imageName).c_str(), paper.width, paper.height,
                                     paper.unit == Unit::cm ? "cm" : "inch", image ? 1 : 0);
    const auto size = static_cast<std::size_t>(std::min<int>(length, sizeof line - 1));
    return writeBytes(file, line, size) == size ? 0 : -1;
}

int Page::readHeader(Tokenizer& tok) {
    const char* name = tok.get();
    if (!name)
        return -1;
    setImageName(std::strcmp(name, kNoImage) == 0 ? "" : name);

    std::int16_t width = 0;
    std::int16_t height = 0;
    if (tok.getNumber(width) != 0)
        return -1;
    paper.width = static_cast<unsigned short>(width);
    if (tok.getNumber(height) != 0)
        return -1;
    paper.height = static_cast<unsigned short>(height);

    const char* unit = tok.get();
    if (!unit)
        return -1;
    if (std::strcmp(unit, "cm") == 0)
        paper.unit = Unit::cm;
    else if (std::strcmp(unit, "inch") == 0)
        paper.unit = Unit::inch;
    else
        return -1;

    std::int16_t hasImage = 0;
    if (tok.getNumber(hasImage) != 0)
        return -1;
    // Reached only once the whole header has parsed: a bad one leaves image and mark as they were,
    // though name and paper may have changed.
    if (hasImage)
        markImageRecord();
    else
        setImage(nullptr);
    return 0;
}

void Page::setImageName(const char* name) {
    std::strncpy(imageName, name, imageNameChars);
    imageName[imageNameChars] = '\0';
}

} // namespace zorvan
