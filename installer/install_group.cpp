#include "install_group.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>
#include <filesystem>

#include "ansi_text.h"
#include "dde.h"
#include "desktop_entry.h"
#include "desktop_menu.h"
#include "install_box.h"
#include "install_resource.h"
#include "install_run.h"
#include "install_strings.h"
#include "instspec.h"
#include "profile_file.h"
#include "system_paths.h"

namespace install {
namespace {

constexpr const char* kService = "PROGMAN";

// The documents that get an item: the file in the program directory and
// the item's name (string table). The tutorial has no item: the
// distribution does not hold it, and an item must open something.
struct DocumentItem {
    const char* file;
    unsigned name;
};
constexpr DocumentItem kDocuments[] = {
    {"lizenz.wri", kTxtLicenceItem},
    {"readme.txt", kTxtReadmeItem},
};

// Opens a document with the desktop's application for its type.
constexpr const char* kOpenDocument = "xdg-open";

// The measures key holds a sharp s; the file is Windows-1252.
const std::string kMeasuresKey = "Ma\xdf"
                                 "e";

QPointer<QObject> hwndServer; // the answering service; none before and after
bool fInitiate = false;       // the connection request is being sent
int fAck = 0;                 // positive bit of the last acknowledgement
int theAnswer = -1;           // the answer that ends the wait; -1 while waiting
int theWaitMs = kAcknowledgeWaitMs;

void reportCommand(const std::string& command) {
    showBox("%s", {platform::hostNameForText(command)}, installString(kTxtDdeErrorCaption),
            platform::BoxIcon::None);
}

} // namespace

void setAcknowledgeWait(int milliseconds) {
    theWaitMs = milliseconds;
}

void ddeMessage(QEvent* event) {
    const auto* message = static_cast<const platform::DdeEvent*>(event);
    switch (static_cast<int>(event->type())) {
    case platform::kDdeAck:
        if (fInitiate) {
            if (hwndServer.isNull())
                hwndServer = message->from;
            return;
        }
        fAck = message->status & platform::kDdeAckPositive;
        if (message->from == hwndServer && !hwndServer.isNull())
            theAnswer = fAck;
        return;
    case platform::kDdeData:
        if (message->from == hwndServer && !hwndServer.isNull())
            theAnswer = 1;
        return;
    case platform::kDdeTerminate:
        // The service ended the conversation: a wait for it ends too.
        if (message->from == hwndServer)
            theAnswer = 0;
        hwndServer = nullptr;
        return;
    default:
        return;
    }
}

int getAcknowledge() {
    QDeadlineTimer deadline(theWaitMs);
    for (;;) {
        platform::dispatchPostedDde();
        if (theAnswer >= 0)
            return theAnswer;
        if (hwndServer.isNull() || deadline.hasExpired())
            return 0;
        QThread::msleep(2);
    }
}

int progCommand(QObject* dialog, const std::string& text) {
    if (hwndServer.isNull())
        return 1;
    auto* execute = new platform::DdeEvent(platform::kDdeExecute, dialog);
    execute->command = text;
    theAnswer = -1;
    QCoreApplication::postEvent(hwndServer.data(), execute);
    const int answer = getAcknowledge();
    theAnswer = -1;
    return answer != 0 ? 0 : 1;
}

void installIt(QObject* dialog, const std::string& groupName, const std::string& programPath) {
    hwndServer = nullptr;
    fInitiate = true;
    platform::ddeInitiate(dialog, kService, kService);
    fInitiate = false;
    if (hwndServer.isNull()) {
        showBox(installString(kTxtNoProgramManager), {}, installString(kTxtInfoCaption),
                platform::BoxIcon::Information);
        return;
    }

    const std::string createGroup = "[creategroup(" + platform::progmanArgument(groupName) + ")]";
    if (progCommand(dialog, createGroup) != 0) {
        reportCommand(createGroup);
    } else {
        const std::string program =
            platform::progmanArgument(platform::quoteExecArgument(programPath));
        if (progCommand(dialog, "[additem(" + program + ",\"zorvan\",,0)]") != 0)
            showBox(installString(kTxtCannotAddProgram),
                    {platform::hostNameForText(programPath), platform::hostNameForText(groupName)},
                    installString(kTxtErrorCaption), platform::BoxIcon::Exclamation);

        const std::string directory = platform::directoryOf(programPath);
        for (const DocumentItem& document : kDocuments) {
            const std::string name = installString(document.name);
            const std::string line =
                platform::joinExecLine({kOpenDocument, directory + "/" + document.file});
            const std::string item = "[additem(" + platform::progmanQuoted(line) + "," +
                                     platform::progmanQuoted(platform::ansiToUtf8(name)) + ",,0)]";
            if (progCommand(dialog, item) != 0)
                showBox(installString(kTxtCannotAddSymbol),
                        {name, platform::hostNameForText(groupName)},
                        installString(kTxtErrorCaption), platform::BoxIcon::Exclamation);
        }

        const std::string showGroup = "[showgroup(" + platform::progmanArgument(groupName) + ",2)]";
        if (progCommand(dialog, showGroup) != 0)
            reportCommand(showGroup);
    }

    if (!hwndServer.isNull())
        QCoreApplication::postEvent(hwndServer.data(),
                                    new platform::DdeEvent(platform::kDdeTerminate, dialog));
}

// Without its settings the program starts without its directories and its
// paper formats: the user must hear of it.
void reportSettingsFailure() {
    showBox(installString(kTxtCannotWriteSettings),
            {platform::hostNameForText(platform::windowsFile("Zorvan.ini"))},
            installString(kTxtErrorCaption), platform::BoxIcon::Exclamation);
}

bool writeInstallSettings() {
    // A directory is recorded only when it is there, the measures file only
    // when it is: the program must not be sent to what the installation did
    // not make.
    std::error_code error;
    const auto directory = [&error](const std::string& path) {
        return !path.empty() && std::filesystem::is_directory(path, error) ? path : std::string();
    };
    const std::string measures = execDir.empty() ? std::string() : execDir + "/" + kMeasuresFile;
    // All keys in one save: never some new and some old.
    platform::ProfileFile file(platform::windowsFile("Zorvan.ini"));
    const std::pair<std::string, std::string> keys[] = {
        {"Formulare", directory(formDir)},
        {"Daten", directory(dataDir)},
        {"Bilder", directory(imageDir)},
        {kMeasuresKey, !measures.empty() && std::filesystem::is_regular_file(measures, error)
                           ? measures
                           : std::string()},
    };
    bool any = false;
    for (const auto& [key, value] : keys)
        if (!value.empty()) {
            file.set("Zorvan", key, value);
            any = true;
        }
    return !any || file.save();
}

} // namespace install
