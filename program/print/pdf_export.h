// "Als PDF exportieren": the filled form as one PDF file. Each page that
// has fields or a scan becomes a page of the paper size, with the scan at
// its own resolution over the whole page and every field's text set as
// real text in its field font (embedded) at the place the print job puts
// it.
#pragma once

#include <QFont>
#include <optional>
#include <string>

#include "pdf_writer.h"

class QWidget;

namespace zorvan {

// The font program behind `font` as a PDF can embed it, with the widths of
// the Windows-1252 characters; nothing when it is no TrueType font.
std::optional<PdfFont> embeddableFont(const QFont& font);

// Writes the PDF of theForm to `path` (the old file stays whole when that
// fails). 0, or the number of the message to show: kMsgNothingToExport, or
// kMsgCannotWriteFile when the file cannot be written.
int writeFormPdf(const std::string& path);

// The name offered for the PDF: the data file's name with ".pdf" in place
// of its extension, else the form's, else "formular.pdf"; in the directory
// of that file.
std::string offeredPdfName(const std::string& dataFile, const std::string& formFile);

// The command: asks for the file name, then writes the PDF with a wait
// cursor. Errors are shown.
void exportPdfCommand(QWidget* owner);

} // namespace zorvan
