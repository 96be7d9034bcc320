#include "help_topics.h"

#include "string_ids.h"
#include "util.h"

const HelpRow menuHelpTable[] = {
    {1, 7},    // "&Neu ..." (form)
    {7, 8},    // "Än&dern ..."
    {2, 9},    // "Ö&ffnen ..." (form)
    {3, 10},   // "&Speichern" (form)
    {4, 11},   // "Speichern &unter..." (form)
    {11, 20},  // "&Neu ..." (data)
    {12, 21},  // "Ö&ffnen ..." (data)
    {13, 22},  // "&Speichern" (data)
    {14, 23},  // "Speichern &unter..." (data)
    {18, 64},  // "Daten aus &Tabelle ..."
    {10, 27},  // "&Verzeichnisse ..."
    {8, 40},   // "Schrift&art ..."
    {5, 29},   // "&Beenden"
    {6, 26},   // "Dr&ucken ..."
    {15, 60},  // "Drucker &kalibrieren ..."
    {16, 61},  // "Probe&druck ..."
    {17, 62},  // "Als PDF &exportieren ..."
    {21, 34},  // "&Rückgängig"
    {22, 35},  // "&Ausschneiden"
    {23, 36},  // "&Kopieren"
    {24, 37},  // "&Einfügen"
    {25, 38},  // "&Löschen"
    {27, 39},  // "&Feld löschen"
    {29, 41},  // "&vorherige Seite"
    {28, 42},  // "&nächste Seite"
    {32, 43},  // "&ein" (grid)
    {33, 43},  // "&aus" (grid)
    {400, 2},  // "&Inhalt"
    {403, 46}, // "&Suchen"
    {402, 47}, // "&Hilfe benutzen"
    {404, 48}, // "In&fo"
    {kContextFilePopup, 6},
    {kContextFormsPopup, 1},
    {kContextDataPopup, 19},
    {kContextEditPopup, 33},
    {kContextHelpPopup, 44},
    {0, 0},
};

const HelpRow dialogHelpTable[] = {
    {1, 15},    // compose-form dialog, new form
    {7, 18},    // compose-form dialog, changing the form
    {2, 17},    // form open dialog
    {4, 16},    // form save dialog
    {12, 24},   // data open dialog
    {14, 25},   // data save dialog
    {18, 64},   // table open dialog
    {10, 53},   // directories dialog
    {1010, 54}, // chooser of the forms directory
    {1011, 55}, // chooser of the bitmap directory
    {1012, 56}, // chooser of the data directory
    {1013, 57}, // chooser of a root directory
    {8, 49},    // font dialog
    {6, 50},    // print dialog
    {106, 51},  // printer setup dialog
    {15, 50},   // print dialog, choosing the printer to calibrate
    {16, 50},   // print dialog of the proof print
    {17, 62},   // file dialog of the PDF export
    {115, 63},  // calibration dialog
    {0, 0},
};

unsigned short helpContext = 0;

namespace {

constexpr const char* kModule = "HELP";
constexpr int kDialogWithoutContext = 102;
constexpr int kLookupWithoutContext = 127;

// First entries that name a popup: "&Neu ..." of the forms, "&Neu ..." of
// the data, "&Rückgängig", "&Inhalt".
constexpr int kFirstOfForms = 1;
constexpr int kFirstOfData = 11;
constexpr int kFirstOfEdit = 21;
constexpr int kFirstOfHelp = 400;

std::uint32_t lookup(const HelpRow* table) {
    if (helpContext == 0) {
        printInternError(kMsgInternalError, kModule, kLookupWithoutContext);
        return 0;
    }
    for (const HelpRow* row = table; row->context != 0; ++row)
        if (row->context == helpContext)
            return row->topic;
    return 0;
}

} // namespace

void helpEnterMenu(unsigned short context) {
    helpContext = context;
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
    if (helpContext == 0) {
        printInternError(kMsgInternalError, kModule, kDialogWithoutContext);
        return 0;
    }
    return lookup(dialogHelpTable);
}

std::string helpTopicId(std::uint32_t topic) {
    return "topic-" + std::to_string(topic);
}
