// What became of each group in one installation, and the German texts that
// tell the user: archive faults naming the archive and the member, and the
// summary at the end of an installation that did not go through as chosen.
#pragma once

#include <string>
#include <vector>

#include "ar.h"

namespace install {

// One group (program, images, forms, data) in this installation.
struct GroupOutcome {
    bool chosen = false;               // its check box was on
    int files = 0;                     // its distribution files
    int processed = 0;                 // of those, how many copying got to
    int filesDone = 0;                 // distribution files copied or unpacked whole
    std::vector<std::string> skipped;  // distribution files the user did without
    std::vector<std::string> failures; // what went wrong, one text each
    std::vector<std::string> kept;     // existing files left as they were
};

// A fresh report: every group not chosen, nothing done.
void resetReport();
GroupOutcome& outcomeOf(int edit);

// The installation as a whole besides its groups.
struct RunOutcome {
    bool cancelled = false;    // "Abbruch" while copying
    bool groupMissing = false; // the menu group was not made: the program is not there
    bool settingsFailed = false;
};
RunOutcome& runOutcome();

// Whether anything chosen failed, was skipped or left out by a cancel.
bool incomplete();
// Whether the user needs to hear of the installation at its end:
// incomplete, or existing files were kept.
bool worthASummary();

// The summary of the installation (Windows-1252), and its box.
std::string summaryText();
void showSummary();

// The texts of the archive code's reports for the user: `archive` is the
// distribution file, `directory` where its members go.
std::string archiveFaultText(const archive::ArchiveError& fault, const std::string& archive,
                             const std::string& directory);
std::string memberEventText(archive::MemberEvent event, const std::string& member,
                            const std::string& archive, const std::string& directory);
// The summary's line for a target directory that could not be made.
std::string cannotCreateText(const std::string& directory);

// Exit codes of the installer.
inline constexpr int kExitComplete = 0;   // everything chosen is installed, or nothing started
inline constexpr int kExitIncomplete = 1; // something failed, was skipped or cancelled
inline constexpr int kExitUsage = 2;      // wrong arguments or no distribution

} // namespace install
