// One page of the form: its background image, the name of the bitmap file
// chosen for it, and its paper format.
#pragma once

#include "formpar.h"

namespace zorvan {

class Image;
class Progress;
class Tokenizer;

class Page {
public:
    static constexpr int imageNameChars = 14;

    // The form's ten pages; they start empty (no image, no name, paper 0 x 0
    // in cm) and live for the whole run.
    static Page* const root;

    Page() = default;
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // The image, or null; never the image-record mark.
    Image* operator()() const;
    // The page has an image record waiting to be read (between the two
    // phases of reading a form file).
    bool hasImageMark() const { return imageMark; }
    // Sets the image without deleting the old one (which the caller dealt
    // with); clears the record mark.
    void newImage(Image* image);
    // Deletes the old image, then sets the new one.
    void setImage(Image* image);
    // Sets the record mark in place of an image; the old image is deleted.
    void markImageRecord();
    // Hands this page's image to `target`, if there is one.
    void moveImage(Page& target);

    int readImage(int file, Progress& meter);
    int writeImage(int file, int portable, Progress& meter);

    // The page header line of a form file: "%s %d %d %s %d\n".
    int writeHeader(int file) const;
    int readHeader(Tokenizer& tok);

    const char* getImageName() const { return imageName; }
    void setImageName(const char* name); // cut to 14 characters

    NamedParameter paper;

private:
    Image* image = nullptr;
    bool imageMark = false;
    char imageName[imageNameChars + 1] = {};
};

} // namespace zorvan
