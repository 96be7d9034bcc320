#include "help_topics.h"

#include "menu_commands.h"
#include "module_names.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

const HelpRow menuHelpTable[] = {
    {kCmdFormNew, 7},        // "&Neu ..." (form)
    {kCmdFormChange, 8},     // "Än&dern ..."
    {kCmdFormOpen, 9},       // "Ö&ffnen ..." (form)
    {kCmdFormSave, 10},      // "&Speichern" (form)
    {kCmdFormSaveAs, 11},    // "Speichern &unter..." (form)
    {kCmdDataNew, 20},       // "&Neu ..." (data)
    {kCmdDataOpen, 21},      // "Ö&ffnen ..." (data)
    {kCmdDataSave, 22},      // "&Speichern" (data)
    {kCmdDataSaveAs, 23},    // "Speichern &unter..." (data)
    {kCmdDataTable, 64},     // "Daten aus &Tabelle ..."
    {kCmdDirectories, 27},   // "&Verzeichnisse ..."
    {kCmdFont, 40},          // "Schrift&art ..."
    {kCmdFieldName, 65},     // "Feld&name ..."
    {kCmdDetectFields, 66},  // "Felder &erkennen"
    {kCmdExit, 29},          // "&Beenden"
    {kCmdPrint, 26},         // "Dr&ucken ..."
    {kCmdCalibrate, 60},     // "Drucker &kalibrieren ..."
    {kCmdProofPrint, 61},    // "Probe&druck ..."
    {kCmdExportPdf, 62},     // "Als PDF &exportieren ..."
    {kCmdUndo, 34},          // "&Rückgängig"
    {kCmdCut, 35},           // "&Ausschneiden"
    {kCmdCopy, 36},          // "&Kopieren"
    {kCmdPaste, 37},         // "&Einfügen"
    {kCmdDelete, 38},        // "&Löschen"
    {kCmdDeleteField, 39},   // "&Feld löschen"
    {kCmdPreviousPage, 41},  // "&vorherige Seite"
    {kCmdNextPage, 42},      // "&nächste Seite"
    {kCmdGridOn, 43},        // "&ein" (grid)
    {kCmdGridOff, 43},       // "&aus" (grid)
    {kCmdZoom50, 65},        // "50 %"
    {kCmdZoom75, 65},        // "75 %"
    {kCmdZoom100, 65},       // "&100 % (wahre Größe)"
    {kCmdZoom150, 65},       // "150 %"
    {kCmdZoom200, 65},       // "200 %"
    {kCmdZoomWholePage, 65}, // "Ganze &Seite"
    {kCmdZoomPageWidth, 65}, // "Seiten&breite"
    {kCmdHelpContents, 2},   // "&Inhalt"
    {kCmdHelpSearch, 46},    // "&Suchen"
    {kCmdHelpOnHelp, 47},    // "&Hilfe benutzen"
    {kCmdAbout, 48},         // "In&fo"
    {kContextFilePopup, 6},  // "&Datei"
    {kContextFormsPopup, 1}, // "&Formulare"
    {kContextDataPopup, 19}, // "&Daten"
    {kContextEditPopup, 33}, // "&Bearbeiten"
    {kContextHelpPopup, 44}, // "&Hilfe"
    {kContextViewPopup, 65}, // "&Ansicht"
    {0, 0},
};

const HelpRow dialogHelpTable[] = {
    {kCmdFormNew, 15},     // compose-form dialog, new form
    {kCmdFormChange, 18},  // compose-form dialog, changing the form
    {kCmdFormOpen, 17},    // form open dialog
    {kCmdFormSaveAs, 16},  // form save dialog
    {kCmdDataOpen, 24},    // data open dialog
    {kCmdDataSaveAs, 25},  // data save dialog
    {kCmdDataTable, 64},   // table open dialog
    {kCmdDirectories, 53}, // directories dialog
    {1010, 54},            // chooser of the forms directory
    {1011, 55},            // chooser of the bitmap directory
    {1012, 56},            // chooser of the data directory
    {1013, 57},            // chooser of a root directory
    {kCmdFont, 49},        // font dialog
    {kCmdPrint, 50},       // print dialog
    {106, 51},             // printer setup dialog
    {kCmdCalibrate, 50},   // print dialog, choosing the printer to calibrate
    {kCmdProofPrint, 50},  // print dialog of the proof print
    {kCmdExportPdf, 62},   // file dialog of the PDF export
    {115, 63},             // calibration dialog
    {116, 65},             // field-name dialog
    {0, 0},
};

HelpState& helpState() {
    static HelpState state;
    return state;
}

namespace {

constexpr int kDialogWithoutContext = 102;
constexpr int kLookupWithoutContext = 127;

// First entries that name a popup: "&Neu ..." of the forms, "&Neu ..." of
// the data, "&Rückgängig", "&Inhalt", "50 %" of the view.
constexpr int kFirstOfForms = kCmdFormNew;
constexpr int kFirstOfData = kCmdDataNew;
constexpr int kFirstOfEdit = kCmdUndo;
constexpr int kFirstOfHelp = kCmdHelpContents;
constexpr int kFirstOfView = kCmdZoom50;

std::uint32_t lookup(const HelpRow* table) {
    if (helpState().helpContext == 0) {
        printInternError(kMsgInternalError, kModuleHelp, kLookupWithoutContext);
        return 0;
    }
    for (const HelpRow* row = table; row->context != 0; ++row)
        if (row->context == helpState().helpContext)
            return row->topic;
    return 0;
}

} // namespace

void helpEnterMenu(unsigned short context) {
    helpState().helpContext = context;
}

unsigned short popupHelpContext(int firstEntry) {
    switch (firstEntry) {
    case kFirstOfForms:
        return kContextFormsPopup;
    case kFirstOfData:
        return kContextDataPopup;
    case kFirstOfEdit:
        return kContextEditPopup;
    case kFirstOfHelp:
        return kContextHelpPopup;
    case kFirstOfView:
        return kContextViewPopup;
    case kPopupEntry:
        return kContextFilePopup;
    default:
        return 0;
    }
}

std::uint32_t menuHelpTopic() {
    return lookup(menuHelpTable);
}

std::uint32_t dialogHelpTopic() {
    if (helpState().helpContext == 0) {
        printInternError(kMsgInternalError, kModuleHelp, kDialogWithoutContext);
        return 0;
    }
    return lookup(dialogHelpTable);
}

std::string helpTopicId(std::uint32_t topic) {
    return "topic-" + std::to_string(topic);
}

} // namespace zorvan
