/*
 * Collects what became of each group in one run and turns it into German text for message boxes.
 * Callers fill the records handed out by outcomeOf and runOutcome; incomplete and worthASummary
 * judge them, and summaryText renders them. These records are file-wide state, so resetReport has
 * to come before a new run, or the last one's results would show up again. The fault and event
 * texts depend on their arguments alone. The literals hold Windows-1252 bytes, so host names go
 * through hostNameForText before they stand beside them.
 */
#include "install_report.h"

#include <array>
#include <cerrno>

#include "ansi_text.h"
#include "install_box.h"
#include "install_run.h"
#include "instspec.h"

namespace install {
namespace {

constexpr const char* kSummaryCaption = "Zorvan Installation";

// The groups in the order of the dialog, with the names the summary gives them.
struct GroupName {
    int edit;
    const char* name;
};
// A group's position here is also its index in theOutcomes, whose size is taken from this table.
constexpr GroupName kGroups[] = {
    {kProgramEdit, "Programm"},
    {kImageEdit, "Bilder"},
    {kFormEdit, "Formulare"},
    {kDataEdit, "Daten"},
};

std::array<GroupOutcome, std::size(kGroups)> theOutcomes;
RunOutcome theRun;

// A field that is not in the table yields the last entry, so the result is a valid index for any
// input: 12 gives 1, and 99 gives 3.
std::size_t indexOf(int edit) {
    for (std::size_t k = 0; k < std::size(kGroups); ++k)
        if (kGroups[k].edit == edit)
            return k;
    return std::size(kGroups) - 1;
}

std::string quoted(const std::string& hostName) {
    return "'" + platform::hostNameForText(hostName) + "'";
}

// Why a write failed, in the user's words; empty when there is nothing to add.
std::string writeReason(int osError) {
    // Each reason brings its own colon, so a caller can append the result without testing it. An
    // error number of 0 lands in the default and adds nothing.
    switch (osError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ": nicht genug Speicherplatz";
    case EACCES:
    case EPERM:
    case EROFS:
        return ": keine Schreibberechtigung";
    default:
        return "";
    }
}

// With 5 files and 3 processed a chosen group is incomplete even if nothing failed. Kept files do
// not count here; worthASummary looks at them separately.
bool groupIncomplete(const GroupOutcome& group) {
    return group.chosen &&
           (group.processed < group.files || !group.failures.empty() || !group.skipped.empty());
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

std::string cannotCreateText(const std::string& directory) {
    return "Verzeichnis " + quoted(directory) + " kann nicht angelegt werden";
}

void resetReport() {
    theOutcomes = {};
    theRun = {};
}

// The reference leads into the shared array, so what the caller changes is in the report at once.
GroupOutcome& outcomeOf(int edit) {
    return theOutcomes[indexOf(edit)];
}

RunOutcome& runOutcome() {
    return theRun;
}

bool incomplete() {
    for (const GroupOutcome& group : theOutcomes)
        if (groupIncomplete(group))
            return true;
    // A cancel counts by itself, even when every chosen group had already got through its files.
    return theRun.cancelled || theRun.groupMissing || theRun.settingsFailed;
}

bool worthASummary() {
    if (incomplete())
        return true;
    for (const GroupOutcome& group : theOutcomes)
        if (!group.kept.empty())
            return true;
    return false;
}

// Sorts each chosen group into the sections by its counters and lists, then joins the sections
// that have lines under one opening sentence.
std::string summaryText() {
    std::string done, failed, skipped, notReached, kept;
    for (std::size_t k = 0; k < std::size(kGroups); ++k) {
        const GroupOutcome& group = theOutcomes[k];
        if (!group.chosen)
            continue;
        const std::string name = kGroups[k].name;
        const std::string where = platform::hostNameForText(groupDirectory(kGroups[k].edit));
        const bool finished = group.processed == group.files;
        // With 5 files, 2 processed gives the name with "(nur zum Teil)", 0 processed the name
        // alone.
        if (!finished)
            notReached += "  " + name + (group.processed > 0 ? " (nur zum Teil)\n" : "\n");
        // Failures are listed for unfinished groups too, so one group can stand both here and
        // among those not reached.
        for (const std::string& failure : group.failures)
            failed += "  " + name + ": " + failure + "\n";
        // Only a group that was gone through without failures can count as installed. With 4 of 5
        // files done and one skipped it is installed "ohne" that file; with its single archive
        // skipped, filesDone is 0 and it goes to the skipped section.
        if (!finished || !group.failures.empty()) {
            // said above
        } else if (group.filesDone > 0 || group.skipped.empty()) {
            done += "  " + name + " in " + where;
            if (!group.skipped.empty())
                done += " (ohne " + joined(group.skipped) + ")";
            done += "\n";
        } else {
            skipped += "  " + name + " (" + joined(group.skipped) + " nicht da)\n";
        }
        for (const std::string& file : group.kept)
            kept += "  " + platform::hostNameForText(file) + "\n";
    }

    std::string text;
    // The cancel is tested first because incomplete() is true for it as well and would hide the
    // more exact sentence.
    if (theRun.cancelled)
        text = "Die Installation wurde abgebrochen.\n";
    else if (incomplete())
        text = "Die Installation ist unvollst\xe4ndig.\n";
    else
        text = "Die Installation ist abgeschlossen.\n";
    // A section without lines leaves out its title too; otherwise a blank line sets it off from
    // the text before.
    const auto section = [&text](const char* title, const std::string& lines) {
        if (!lines.empty())
            text += std::string("\n") + title + "\n" + lines;
    };
    section("Installiert:", done);
    section("Fehlgeschlagen:", failed);
    // The literal is split because a hex escape takes in every hex digit that follows: the "be" of
    // the word would become part of the character's number. The other split literals here have the
    // same reason.
    section("\xdc"
            "bersprungen:",
            skipped);
    section("Nicht installiert (abgebrochen):", notReached);
    section("Schon vorhanden und behalten, nicht \xfc"
            "berschrieben:",
            kept);
    std::string other;
    if (theRun.groupMissing)
        other += "  Die Programmgruppe wurde nicht eingerichtet: das Programm ist nicht "
                 "installiert.\n";
    if (theRun.settingsFailed)
        other += "  Die Einstellungen (Zorvan.ini) wurden nicht geschrieben.\n";
    if (theRun.cancelled)
        other += "  Programmgruppe und Einstellungen wurden nicht eingerichtet.\n";
    section("Au\xdf"
            "erdem:",
            other);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

void showSummary() {
    platform::MessageBoxRequest box;
    box.text = summaryText();
    box.caption = kSummaryCaption;
    // Kept files alone bring up the summary, but with the information icon, since they do not make
    // the installation incomplete.
    box.icon = incomplete() ? platform::BoxIcon::Exclamation : platform::BoxIcon::Information;
    box.buttons = platform::BoxButtons::Ok;
    platform::messageSeam().showMessageBox(box);
}

// The member is empty when the fault arose with no output file open, as error() in
// installer/io.cpp sets it; the texts that can occur in that state then name the archive alone.
std::string archiveFaultText(const archive::ArchiveError& fault, const std::string& archive,
                             const std::string& directory) {
    const std::string name = quoted(archive);
    const std::string member = fault.member();
    switch (fault.kind()) {
    case archive::ArFault::OpenArchive:
        return "Kann das Archiv " + name +
               " nicht \xf6"
               "ffnen";
    case archive::ArFault::HeaderSum:
        return "Das Archiv " + name + " ist besch\xe4" + "digt (falsche Kopfpr\xfc" + "fsumme)";
    case archive::ArFault::BadTable:
        return member.empty() ? "Das Archiv " + name + " ist besch\xe4" + "digt"
                              : "Das Archiv " + name + " ist besch\xe4" +
                                    "digt: " + quoted(member) + " l\xe4sst sich nicht entpacken";
    // Only this kind carries an error number from the system; error() passes 0 for the others.
    case archive::ArFault::Write:
        return "Kann " + quoted(directory + "/" + member) + " aus dem Archiv " + name +
               " nicht schreiben" + writeReason(fault.osError());
    case archive::ArFault::Oversized:
        return "Interner Fehler beim Entpacken des Archivs " + name;
    case archive::ArFault::Read:
    // A kind without its own case reads as an archive that is incomplete or unreadable.
    default:
        return member.empty()
                   ? "Das Archiv " + name + " ist unvollst\xe4ndig oder nicht lesbar"
                   : "Das Archiv " + name + " ist unvollst\xe4ndig oder nicht lesbar (bei " +
                         quoted(member) + ")";
    }
}

std::string memberEventText(archive::MemberEvent event, const std::string& member,
                            const std::string& archive, const std::string& directory) {
    const std::string name = quoted(archive);
    switch (event) {
    case archive::MemberEvent::CrcError:
        // One operand has to be a std::string, since two literals cannot be added with +. Joining
        // them into one literal would let the escape swallow the "f".
        return "Pr\xfc" + std::string("fsummenfehler (CRC) in ") + quoted(member) +
               " aus dem Archiv " + name + ": die Datei ist besch\xe4" +
               "digt und wurde nicht installiert";
    case archive::MemberEvent::UnknownMethod:
        return quoted(member) + " im Archiv " + name +
               " ist mit einem unbekannten Verfahren gepackt und wurde nicht installiert";
    case archive::MemberEvent::Kept:
        // The bare path, still in the host's encoding, unlike the other events: summaryText
        // converts the entries of a group's kept list itself.
        return directory + "/" + member;
    case archive::MemberEvent::CannotCreate:
    default:
        return "Kann " + quoted(directory + "/" + member) + " aus dem Archiv " + name +
               " nicht anlegen";
    }
}

} // namespace install
