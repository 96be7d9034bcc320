// The main window's answer when the edit window asks for its colours: a part
// of the main window's module (FORMWIN), kept beside the edit window that
// asks.
#pragma once

class QWidget;

namespace zorvan {

struct TextField;

// The text field whose colours and font the edit window `editWindow` takes;
// null, after an internal-error box, when it shows no text field.
TextField* fieldForEditColours(QWidget* editWindow);

} // namespace zorvan
