#include "dirdlg.h"

#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <string>

#include "dialog_builder.h"
#include "dialog_resource.h"
#include "dialog_seam.h"
#include "dirdlg_check.h"
#include "formdia.h"
#include "help_topics.h"
#include "menu_commands.h"
#include "settings.h"
#include "string_ids.h"
#include "stringtable.h"
#include "util.h"

namespace zorvan {

namespace {

// Commands of the template "Verzeichnisse".
constexpr unsigned short kOkCommand = 1;
constexpr unsigned short kCancelCommand = 2;
constexpr unsigned short kHelpCommand = 400;
constexpr unsigned short kSearchCommand = 401;

// The searches are titled with the strings from kMsgChooseFormsDirectory
// on, in the fields' order, and field f has the help context f + 810 (1010
// to 1014); the dialog's own context is its menu command's.
constexpr unsigned short kSearchContextOffset = 810;
constexpr unsigned short kDialogContext = kCmdDirectories;
constexpr std::size_t kTitleChars = 63;

platform::DialogControls* controlsOf(QWidget* hDlg) {
    return hDlg->findChild<platform::DialogControls*>(QString(), Qt::FindDirectChildrenOnly);
}

QLineEdit* fieldOf(QWidget* hDlg, unsigned short field) {
    const platform::DialogControls* controls = controlsOf(hDlg);
    return controls ? controls->control<QLineEdit>(field) : nullptr;
}

// The fields hold host paths, which are bytes as the file system names
// them; a field the dialog lacks reads as empty and takes no text.
std::string fieldText(QWidget* hDlg, unsigned short field) {
    const QLineEdit* edit = fieldOf(hDlg, field);
    return edit ? QFile::encodeName(edit->text()).toStdString() : std::string();
}

void setFieldText(QWidget* hDlg, unsigned short field, const std::string& path) {
    if (QLineEdit* edit = fieldOf(hDlg, field))
        edit->setText(QFile::decodeName(QByteArray::fromStdString(path)));
}

void endDialog(QWidget* hDlg, int result) {
    if (auto* dialog = qobject_cast<QDialog*>(hDlg))
        dialog->done(result);
}

// Lets the user choose the directory or file of `field`.
void search(QWidget* hDlg, unsigned short field) {
    const auto titleId =
        static_cast<unsigned short>(kMsgChooseFormsDirectory + (field - kFormsField));
    const std::string title = loadString(titleId, kTitleChars);
    if (title.empty()) {
        printError(kMsgNoString, titleId);
        return;
    }
    helpEnterMenu(static_cast<unsigned short>(field + kSearchContextOffset));
    std::string path = fieldText(hDlg, field);
    int chosen = 0;
    if (field == kMeasuresField)
        chosen = fileSelect(hDlg, path, title.c_str(), mkFilter(kMsgMeasuresFilter));
    else if (field >= kFormsField && field <= kRootField)
        chosen = dirSelect(hDlg, path, title.c_str());
    if (chosen == 1)
        setFieldText(hDlg, field, path);
    helpEnterMenu(kDialogContext);
}

// OK: the entries are checked and taken, or the failing field gets the
// focus and the dialog stays.
void checkAndTake(QWidget* hDlg) {
    const DirEntries entries{fieldText(hDlg, kFormsField), fieldText(hDlg, kImagesField),
                             fieldText(hDlg, kDataField), fieldText(hDlg, kMeasuresField)};
    const unsigned short failing = checkAndTakeEntries(entries);
    if (failing == 0) {
        endDialog(hDlg, kOkCommand);
        return;
    }
    if (QLineEdit* field = fieldOf(hDlg, failing))
        field->setFocus(Qt::OtherFocusReason);
}

int onCommand(QWidget* hDlg, std::uintptr_t wParam) {
    const unsigned short id = commandId(wParam);
    switch (id) {
    case kOkCommand:
        checkAndTake(hDlg);
        break;
    case kCancelCommand:
        endDialog(hDlg, kCancelCommand);
        break;
    case kHelpCommand:
        platform::requestDialogHelp(hDlg->parentWidget());
        break;
    case kSearchCommand: {
        // Pressed with its access key, the button has not taken the focus:
        // the search is for the control that has it.
        const platform::DialogControls* controls = controlsOf(hDlg);
        QWidget* focus = hDlg->focusWidget();
        if (controls && focus != controls->control(kSearchCommand))
            dialogState().lastDirField = static_cast<unsigned short>(controls->idOf(focus));
        search(hDlg, dialogState().lastDirField);
        break;
    }
    default:
        if (id >= kFormsField && id <= kMeasuresField &&
            commandNotification(wParam) == EN_KILLFOCUS)
            dialogState().lastDirField = id;
        break;
    }
    return 1;
}

// The dialog window: its controls from the template, their commands and
// the fields' loss of focus to DIRDLGPROC.
class DirDialog final : public QDialog {
public:
    DirDialog(QWidget* owner, const platform::DialogTemplate& dialogTemplate) : QDialog(owner) {
        auto* controls = new platform::DialogControls(dialogTemplate, this);
        connect(controls, &platform::DialogControls::command, this, [this](int id) {
            DIRDLGPROC(this, WM_COMMAND, commandParam(static_cast<unsigned short>(id)), nullptr);
        });
        for (QLineEdit* field : findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            field->installEventFilter(this);
        // The help button of a chooser opened from here asks this dialog,
        // its owner, for help.
        outerHelp_ = platform::installDialogHelpHandler([this](QWidget* asking) {
            if (asking == this)
                DIRDLGPROC(this, kHelpMessage, 0, nullptr);
            else if (outerHelp_)
                outerHelp_(asking);
        });
        DIRDLGPROC(this, WM_INITDIALOG, 0, nullptr);
    }
    ~DirDialog() override { platform::installDialogHelpHandler(std::move(outerHelp_)); }
    DirDialog(const DirDialog&) = delete;
    DirDialog& operator=(const DirDialog&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const platform::DialogControls* controls = controlsOf(this);
            const auto id = static_cast<unsigned short>(controls ? controls->idOf(watched) : 0);
            DIRDLGPROC(this, WM_COMMAND, commandParam(id, EN_KILLFOCUS), watched);
        }
        return false;
    }

private:
    platform::DialogHelpHandler outerHelp_;
};

} // namespace

int DIRDLGPROC(QWidget* hDlg, unsigned message, std::uintptr_t wParam, const void*) {
    switch (message) {
    case WM_INITDIALOG:
        setFieldText(hDlg, kFormsField, settings().theOption);
        setFieldText(hDlg, kDataField, settings().theDataDir);
        setFieldText(hDlg, kImagesField, settings().theImageDir);
        setFieldText(hDlg, kMeasuresField, settings().theMeasuresFile);
        return 1;
    case WM_COMMAND:
        return onCommand(hDlg, wParam);
    case kHelpMessage:
        platform::requestDialogHelp(hDlg->parentWidget());
        return 0;
    default:
        return 0;
    }
}

int dirDialog(QWidget* owner) {
    const platform::DialogTemplate* dialogTemplate = programDialog("Verzeichnisse");
    if (dialogTemplate == nullptr)
        return kCancelCommand;
    DirDialog dialog(owner, *dialogTemplate);
    return dialog.exec() == kCancelCommand ? kCancelCommand : kOkCommand;
}

} // namespace zorvan
