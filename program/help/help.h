// Context help: the functions the main window and the dialogs call to show
// the help topic of what the user is looking at, in the help viewer on the
// help collection `theHelpFile`.
#pragma once

#include <cstdint>

#include "help_topics.h"

class QMenu;
class QWidget;

namespace zorvan {

class HelpViewer;

// Shows topic `topic` of the help file; the counterpart of asking the
// platform's help for a context number. `window` is the window asking; the
// viewer opens on its screen.
void helpShowTopic(QWidget* window, std::uint32_t topic);

// The menu topic of helpContext.
void helpOnMenu(QWidget* window);
// The dialog topic of helpContext.
void helpOnDialog(QWidget* window);
// The keyword index of the help file, with its field for a keyword.
void helpSearchFunc(QWidget* window);
// The help's own page on how to use it.
void helpOnHelpFunc(QWidget* window);

// Sets helpContext for a popup menu from its first entry.
void helpEnterMenuByHandle(const QMenu* popup);

// Closes the viewer; the main window does this when it closes.
void helpQuit();

// The viewer while it is open, else null.
HelpViewer* helpViewer();

} // namespace zorvan
