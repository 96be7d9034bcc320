// The numbers of the installer's string table (resources/strings.tbl), one
// name per entry, grouped as the table groups them.
#pragma once

namespace install {

// Captions of the boxes.
inline constexpr unsigned kTxtErrorCaption = 1;       // "Fehler"
inline constexpr unsigned kTxtInformationCaption = 2; // "Information"
inline constexpr unsigned kTxtInfoCaption = 3;        // "Info"
inline constexpr unsigned kTxtDdeErrorCaption = 4;    // "DDE-Fehler"
inline constexpr unsigned kTxtInstallCaption = 5;     // "Zorvan Installation"

// The dialog's labels of the groups.
inline constexpr unsigned kTxtSizeLabel = 10;    // "%d KB installieren"
inline constexpr unsigned kTxtMissingLabel = 11; // "nicht vorhanden"

// Directories, space, copying.
inline constexpr unsigned kTxtNoSpace = 20;         // "Auf Laufwerk %s ist nicht genug ..."
inline constexpr unsigned kTxtCannotCreateDir = 21; // "Verzeichnis '%s' kann nicht ..."
inline constexpr unsigned kTxtCannotWriteDir = 22;  // "In das Verzeichnis '%s' kann ..."
inline constexpr unsigned kTxtInsertFloppy = 23;    // "Bitte Floppy no. %d einlegen ..."
inline constexpr unsigned kTxtWriteError = 24;      // "Systemfehler beim Schreiben ... gelöscht"
inline constexpr unsigned kTxtNoMemory = 25;        // "Zu wenig Speicher für %d Bytes"

// The program group and the settings.
inline constexpr unsigned kTxtNoProgramManager = 30; // "Keine Verbindung zum Programm-Manager ..."
inline constexpr unsigned kTxtCannotAddProgram = 31; // "Kann Programm '%s' nicht zur Gruppe ..."
inline constexpr unsigned kTxtCannotAddSymbol = 32;  // "Kann Symbol '%s' nicht zur Gruppe ..."
inline constexpr unsigned kTxtCannotWriteSettings = 33; // "Kann Einstellungen nicht in '%s' ..."
inline constexpr unsigned kTxtLicenceItem = 34;         // "write für lizenz.wri"
inline constexpr unsigned kTxtReadmeItem = 35;          // "editor für readme.txt"

// The command line.
inline constexpr unsigned kTxtUsage = 40;             // the text of --help
inline constexpr unsigned kTxtSeeHelp = 41;           // "Hilfe: tarvikinstall --help"
inline constexpr unsigned kTxtUnknownOption = 42;     // "tarvikinstall: unbekannte Option"
inline constexpr unsigned kTxtTwoDirectories = 43;    // "... mehr als ein Verzeichnis angegeben"
inline constexpr unsigned kTxtNoDistribution = 44;    // "Im Verzeichnis '%s' liegt keine ..."
inline constexpr unsigned kTxtDirectoryNotFound = 45; // "Verzeichnis '%s' nicht gefunden"

// The summary at the end.
inline constexpr unsigned kTxtProgramGroup = 50;        // "Programm"
inline constexpr unsigned kTxtImageGroup = 51;          // "Bilder"
inline constexpr unsigned kTxtFormGroup = 52;           // "Formulare"
inline constexpr unsigned kTxtDataGroup = 53;           // "Daten"
inline constexpr unsigned kTxtCancelled = 54;           // "Die Installation wurde abgebrochen."
inline constexpr unsigned kTxtIncomplete = 55;          // "Die Installation ist unvollständig."
inline constexpr unsigned kTxtComplete = 56;            // "Die Installation ist abgeschlossen."
inline constexpr unsigned kTxtInstalledTitle = 57;      // "Installiert:"
inline constexpr unsigned kTxtFailedTitle = 58;         // "Fehlgeschlagen:"
inline constexpr unsigned kTxtSkippedTitle = 59;        // "Übersprungen:"
inline constexpr unsigned kTxtNotReachedTitle = 60;     // "Nicht installiert (abgebrochen):"
inline constexpr unsigned kTxtKeptTitle = 61;           // "Schon vorhanden und behalten, ..."
inline constexpr unsigned kTxtOtherTitle = 62;          // "Außerdem:"
inline constexpr unsigned kTxtGroupMissing = 63;        // "  Die Programmgruppe wurde nicht ..."
inline constexpr unsigned kTxtSettingsFailed = 64;      // "  Die Einstellungen (Zorvan.ini) ..."
inline constexpr unsigned kTxtNothingSetUp = 65;        // "  Programmgruppe und Einstellungen ..."
inline constexpr unsigned kTxtGroupPartly = 66;         // "%s (nur zum Teil)"
inline constexpr unsigned kTxtGroupIn = 67;             // "%s in %s"
inline constexpr unsigned kTxtGroupInWithout = 68;      // "%s in %s (ohne %s)"
inline constexpr unsigned kTxtGroupNotThere = 69;       // "%s (%s nicht da)"
inline constexpr unsigned kTxtCannotCreateSummary = 70; // "Verzeichnis %s kann nicht angelegt ..."
inline constexpr unsigned kTxtWriteFailed = 71;         // "Systemfehler beim Schreiben von %s"
inline constexpr unsigned kTxtNoMemoryFor = 72;         // "zu wenig Speicher für %s"

// Archives and their members.
inline constexpr unsigned kTxtNoSpaceReason = 80;    // ": nicht genug Speicherplatz"
inline constexpr unsigned kTxtNoRightReason = 81;    // ": keine Schreibberechtigung"
inline constexpr unsigned kTxtArchiveNotOpen = 82;   // "Kann das Archiv %s nicht öffnen"
inline constexpr unsigned kTxtArchiveHeaderSum = 83; // "... beschädigt (falsche Kopfprüfsumme)"
inline constexpr unsigned kTxtArchiveDamaged = 84;   // "Das Archiv %s ist beschädigt"
inline constexpr unsigned kTxtArchiveBadMember = 85; // "... beschädigt: %s lässt sich nicht ..."
inline constexpr unsigned kTxtMemberNotWritten =
    86;                                             // "Kann %s aus dem Archiv %s nicht schreiben%s"
inline constexpr unsigned kTxtArchiveInternal = 87; // "Interner Fehler beim Entpacken ..."
inline constexpr unsigned kTxtArchiveUnreadable = 88;   // "... unvollständig oder nicht lesbar"
inline constexpr unsigned kTxtArchiveUnreadableAt = 89; // "... nicht lesbar (bei %s)"
inline constexpr unsigned kTxtMemberCrc = 90;           // "Prüfsummenfehler (CRC) in %s ..."
inline constexpr unsigned kTxtMemberUnknownMethod = 91; // "%s im Archiv %s ist mit einem ..."
inline constexpr unsigned kTxtMemberNotCreated = 92;    // "Kann %s aus dem Archiv %s nicht anlegen"

} // namespace install
