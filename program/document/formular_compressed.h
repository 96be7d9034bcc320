// The image part of a compressed form file (*.fpz) for the form document:
// the pages' pictures written as compressed records, and read back with a
// loss confined to the page whose picture does not decode.
#pragma once

class Device;

namespace zorvan {

class Formular;
class Progress;

// Writes the picture records of the form's pages that have an image. 0, or
// nonzero (a failed write, no memory, the user's cancel): the caller reports.
int writeCompressedImages(Formular& form, int file, Progress& meter);

// Reads the picture records of the pages marked for one, decodes them and
// adapts each to its page and `device`. A damaged record (message 23) or a
// cancel leaves that page and the later ones without picture; a picture that
// does not decode (message 272) or finds no memory (31) leaves its page
// alone without it. The number of pages left without their picture.
unsigned short readCompressedImages(Formular& form, int file, const Device& device,
                                    Progress& meter);

} // namespace zorvan
