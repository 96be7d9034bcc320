// The desktop menu group of an installation and the settings of the form
// program: a DDE conversation with the desktop's Program Manager service
// (platform/desktop/progman_service.h), then "Zorvan.ini".
#pragma once

#include <string>

class QEvent;
class QObject;

namespace install {

// Creates the group `groupName` with an item for the program `programPath`
// and items for its documents. Without an answering service only an
// information box is shown.
void installIt(QObject* dialog, const std::string& groupName, const std::string& programPath);

// Sends one command and waits for its acknowledgement; 0 on success.
int progCommand(QObject* dialog, const std::string& text);

// Waits for the answer to a command: the acknowledgement's positive bit
// (0 when negative), 1 for data; 0 when the service ended the conversation
// or did not answer within the time set below.
int getAcknowledge();

// The dialog's handling of the DDE messages it receives.
void ddeMessage(QEvent* event);

// How long getAcknowledge waits for an answer, in milliseconds.
inline constexpr int kAcknowledgeWaitMs = 10000;
void setAcknowledgeWait(int milliseconds);

// Writes the keys of "Zorvan.ini" for the chosen directories that are there
// (and the measures file when it is) in one save; false when that failed.
bool writeInstallSettings();
// Tells the user that "Zorvan.ini" could not be written.
void reportSettingsFailure();

} // namespace install
