/*
 * Keeps one outcome per group and one for the whole run in file-level objects, and turns them into
 * the texts shown to the user. A run starts with resetReport, is recorded through the references
 * that outcomeOf and runOutcome hand out, and is then judged by incomplete and worthASummary.
 * summaryText sorts the groups into sections, and showSummary puts the result in a box. The texts
 * for archive faults and member events are built from their arguments alone and leave the recorded
 * state untouched. Nothing here locks, so recording and reading belong on one thread.
 */
#include "install_report.h"

#include <array>
#include <cerrno>

#include "ansi_text.h"
#include "install_box.h"
#include "install_resource.h"
#include "install_run.h"
#include "install_strings.h"
#include "instspec.h"

namespace install {
namespace {

// The groups in the order of the dialog, with the names the summary gives them.
struct GroupName {
    int edit;
    unsigned name;
};
// The position in this table is also the index into theOutcomes, and it sets the order of the
// groups within each section of the summary.
constexpr GroupName kGroups[] = {
    {kProgramEdit, kTxtProgramGroup},
    {kImageEdit, kTxtImageGroup},
    {kFormEdit, kTxtFormGroup},
    {kDataEdit, kTxtDataGroup},
};

std::array<GroupOutcome, std::size(kGroups)> theOutcomes;
RunOutcome theRun;

std::size_t indexOf(int edit) {
    for (std::size_t k = 0; k < std::size(kGroups); ++k)
        if (kGroups[k].edit == edit)
            return k;
    // An unknown field falls to the last entry, the data group, which matches the default case of
    // groupDirectory. Moving that entry from the end would make the two disagree.
    return std::size(kGroups) - 1;
}

// Converts the name for display as well as quoting it, so callers pass the raw host name and must
// not convert it first.
std::string quoted(const std::string& hostName) {
    return "'" + platform::hostNameForText(hostName) + "'";
}

// Why a write failed, in the user's words; empty when there is nothing to add.
std::string writeReason(int osError) {
    switch (osError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return installString(kTxtNoSpaceReason);
    case EACCES:
    case EPERM:
    case EROFS:
        return installString(kTxtNoRightReason);
    default:
        return "";
    }
}

// A group that was not chosen never counts, whatever its other fields hold. Kept files are left
// out on purpose: they make a summary worthwhile without making the installation incomplete.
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
    return installText(kTxtCannotCreateSummary, {quoted(directory)});
}

// Assigns fresh values to the same static objects, so a reference obtained earlier stays valid but
// now sees an empty record.
void resetReport() {
    theOutcomes = {};
    theRun = {};
}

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
    // A cancel counts even when every chosen group was already finished.
    return theRun.cancelled || theRun.groupMissing || theRun.settingsFailed;
}

bool worthASummary() {
    if (incomplete())
        return true;
    // Reached only when the run is complete; with kept files the summary then opens with
    // kTxtComplete and showSummary uses the information icon.
    for (const GroupOutcome& group : theOutcomes)
        if (!group.kept.empty())
            return true;
    return false;
}

std::string summaryText() {
    std::string done, failed, skipped, notReached, kept;
    for (std::size_t k = 0; k < std::size(kGroups); ++k) {
        const GroupOutcome& group = theOutcomes[k];
        if (!group.chosen)
            continue;
        const std::string name = installString(kGroups[k].name);
        // The directory is read now, not when the files were copied, so the chosen directories
        // must still be set when the summary is built.
        const std::string where = platform::hostNameForText(groupDirectory(kGroups[k].edit));
        // A group without distribution files has 0 of 0 processed and counts as finished. With 1
        // of 3 processed the group is listed as partly reached, with 0 of 3 by its name alone.
        const bool finished = group.processed == group.files;
        if (!finished)
            notReached +=
                "  " + (group.processed > 0 ? installText(kTxtGroupPartly, {name}) : name) + "\n";
        for (const std::string& failure : group.failures)
            failed += "  " + name + ": " + failure + "\n";
        // An unfinished or failed group gets no line among the installed or skipped ones.
        // Otherwise, two files done and one skipped gives an installed line naming the skipped
        // file, while none done and one skipped puts the group under the skipped title.
        if (!finished || !group.failures.empty()) {
            // said above
        } else if (group.filesDone > 0 || group.skipped.empty()) {
            done += "  " +
                    (group.skipped.empty()
                         ? installText(kTxtGroupIn, {name, where})
                         : installText(kTxtGroupInWithout, {name, where, joined(group.skipped)})) +
                    "\n";
        } else {
            skipped += "  " + installText(kTxtGroupNotThere, {name, joined(group.skipped)}) + "\n";
        }
        for (const std::string& file : group.kept)
            kept += "  " + platform::hostNameForText(file) + "\n";
    }

    std::string text;
    // Tested first because incomplete() is also true after a cancel and would hide the more exact
    // heading.
    if (theRun.cancelled)
        text = installString(kTxtCancelled);
    else if (incomplete())
        text = installString(kTxtIncomplete);
    else
        text = installString(kTxtComplete);
    // A title appears only when its section has lines.
    const auto section = [&text](unsigned title, const std::string& lines) {
        if (!lines.empty())
            text += "\n" + installString(title) + "\n" + lines;
    };
    section(kTxtInstalledTitle, done);
    section(kTxtFailedTitle, failed);
    section(kTxtSkippedTitle, skipped);
    section(kTxtNotReachedTitle, notReached);
    section(kTxtKeptTitle, kept);
    std::string other;
    if (theRun.groupMissing)
        other += installString(kTxtGroupMissing);
    if (theRun.settingsFailed)
        other += installString(kTxtSettingsFailed);
    if (theRun.cancelled)
        other += installString(kTxtNothingSetUp);
    section(kTxtOtherTitle, other);
    // Section lines end in a line break, which would leave an empty line at the bottom of the box.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

void showSummary() {
    platform::MessageBoxRequest box;
    box.text = summaryText();
    box.caption = installString(kTxtInstallCaption);
    box.icon = incomplete() ? platform::BoxIcon::Exclamation : platform::BoxIcon::Information;
    box.buttons = platform::BoxButtons::Ok;
    // The text is already formatted, so it goes straight to the message seam, with no format
    // string in between.
    platform::messageSeam().showMessageBox(box);
}

std::string archiveFaultText(const archive::ArchiveError& fault, const std::string& archive,
                             const std::string& directory) {
    const std::string name = quoted(archive);
    // Empty when the fault concerns no particular member; the cases below then choose the text
    // that names only the archive.
    const std::string member = fault.member();
    switch (fault.kind()) {
    case archive::ArFault::OpenArchive:
        return installText(kTxtArchiveNotOpen, {name});
    case archive::ArFault::HeaderSum:
        return installText(kTxtArchiveHeaderSum, {name});
    case archive::ArFault::BadTable:
        return member.empty() ? installText(kTxtArchiveDamaged, {name})
                              : installText(kTxtArchiveBadMember, {name, quoted(member)});
    case archive::ArFault::Write:
        return installText(kTxtMemberNotWritten,
                           {quoted(directory + "/" + member), name, writeReason(fault.osError())});
    case archive::ArFault::Oversized:
        return installText(kTxtArchiveInternal, {name});
    case archive::ArFault::Read:
    default:
        return member.empty() ? installText(kTxtArchiveUnreadable, {name})
                              : installText(kTxtArchiveUnreadableAt, {name, quoted(member)});
    }
}

std::string memberEventText(archive::MemberEvent event, const std::string& member,
                            const std::string& archive, const std::string& directory) {
    const std::string name = quoted(archive);
    switch (event) {
    case archive::MemberEvent::CrcError:
        return installText(kTxtMemberCrc, {quoted(member), name});
    case archive::MemberEvent::UnknownMethod:
        return installText(kTxtMemberUnknownMethod, {quoted(member), name});
    // A bare path rather than a sentence, neither quoted nor converted: summaryText converts the
    // entries of a group's kept list itself.
    case archive::MemberEvent::Kept:
        return directory + "/" + member;
    case archive::MemberEvent::CannotCreate:
    default:
        return installText(kTxtMemberNotCreated, {quoted(directory + "/" + member), name});
    }
}

} // namespace install
