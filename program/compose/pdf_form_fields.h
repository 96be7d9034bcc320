// The fields of a PDF form's pages as fields of the form: a page composed
// from a page of a fillable PDF gets the paper as its picture (while the
// picture is read) and, once the composition is applied, one field for each
// widget of that page, with the PDF field's name and value.
#pragma once

#include <string>

class QWidget;

namespace zorvan {

class Image;

// Notes that page `page` (0 the first) of the form took `image`, read from
// the file `path`: when it is a page of a PDF form, its fields follow.
void notePdfFormPage(int page, const Image* image, const std::string& path);

// Adds the fields of every page noted since the last call to the form's
// pages, each with its window in `pageArea`; forgets the notes. The number
// of fields added.
int addNotedPdfFormFields(QWidget* pageArea);

} // namespace zorvan
