// The hook of a file dialog built from a template (OFN_ENABLEHOOK with
// OFN_ENABLETEMPLATE): the dialog hands the hook every command before its
// own handling, and the hook decides whether the dialog goes on with it.
#pragma once

namespace platform {

class TemplateFileDialog;

class FileDialogHook {
public:
    virtual ~FileDialogHook() = default;

    // WM_INITDIALOG: the dialog has filled its own controls.
    virtual void initDialog(TemplateFileDialog& dialog) = 0;

    // WM_COMMAND: control `id` sent notification `code` (a button's click
    // is BN_CLICKED), or a command posted to the dialog arrived. True when
    // the hook handled it completely; false lets the dialog handle it too.
    virtual bool command(TemplateFileDialog& dialog, int id, int code) = 0;
};

} // namespace platform
