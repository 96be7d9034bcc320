// The numbers of the form program's string table (resources/strings.tbl),
// one name per entry, grouped as the table groups them. The numbers are the
// resource's: the help tables and the table itself know them, so they never
// change.
#pragma once

namespace zorvan {

// Window titles, file-type filters and the texts of an empty place.
inline constexpr unsigned short kMsgWindowTitle = 0;  // "Zorvan %s Seite %d"
inline constexpr unsigned short kMsgUntitled = 1;     // "unbenannt"
inline constexpr unsigned short kMsgFormFilter = 2;   // "systemabhängig (*.fsa)|..."
inline constexpr unsigned short kMsgDataFilter = 3;   // "Daten (*.dat)|..."
inline constexpr unsigned short kMsgBitmapFilter = 4; // "Bitmap (*.bmp)|..."
inline constexpr unsigned short kMsgNoImage = 5;      // "ohne Bild"
inline constexpr unsigned short kMsgNotAssigned = 6;  // "nicht belegt"
inline constexpr unsigned short kMsgOverwriteBadMeasures =
    7; // "... keine Maßdatei. ... überschreiben?"

// Captions of the progress meter.
inline constexpr unsigned short kMsgReadingFile = 8;     // "Die Datei %s wird gelesen"
inline constexpr unsigned short kMsgWritingFile = 9;     // "Die Datei %s wird beschrieben"
inline constexpr unsigned short kMsgWritingBitmap = 10;  // "Bitmap wird geschrieben"
inline constexpr unsigned short kMsgReadingBitmap = 11;  // "Bitmap wird gelesen"
inline constexpr unsigned short kMsgAdaptingBitmap = 12; // "Bitmap wird angepasst"

// Numbers typed into dialogs, and the units they are in.
inline constexpr unsigned short kMsgEnterNumber = 16;      // "Es muß eine Zahl eingegeben werden"
inline constexpr unsigned short kMsgEnterWholeNumber = 17; // "Es muß eine ganze Zahl ..."
inline constexpr unsigned short kMsgFormMinimumWidth = 18; // "Mindestweite eines Formulars: ..."
inline constexpr unsigned short kMsgUnitCm = 19;           // "cm"
inline constexpr unsigned short kMsgUnitInch = 20;         // "zoll"
inline constexpr unsigned short kMsgFreelyDefined = 21;    // "Frei definiert"

// Files, memory and limits.
inline constexpr unsigned short kMsgCannotOpenFile = 22;   // "Kann Datei '%s' nicht öffnen"
inline constexpr unsigned short kMsgFileDamaged = 23;      // "Datei %s ist fehlerhaft"
inline constexpr unsigned short kMsgCannotWriteFile = 24;  // "Auf Datei %s kann nicht mehr ..."
inline constexpr unsigned short kMsgCannotReadFile = 25;   // "Von Datei %s kann nicht mehr ..."
inline constexpr unsigned short kMsgNumberExpected = 26;   // "Zahl erwartet und '%s' bekommen"
inline constexpr unsigned short kMsgNumberTooLarge = 27;   // "Zahl zu groß %s"
inline constexpr unsigned short kMsgFileIncomplete = 28;   // "Unvollständige Datei '%s'"
inline constexpr unsigned short kMsgInvalidUnit = 29;      // "Ungültige Maßeinheit '%s'"
inline constexpr unsigned short kMsgInvalidFieldType = 30; // "Ungültiger Feldtyp '%s'"
inline constexpr unsigned short kMsgOutOfMemory = 31;      // "Nicht genug Speicher für %ld Bytes"
inline constexpr unsigned short kMsgTooManyPages = 32;     // "Nicht mehr als %d Seiten"
inline constexpr unsigned short kMsgInternalError = 33;    // "interner Fehler in Modul %s ..."
inline constexpr unsigned short kMsgCannotCreateDirectory = 34; // "Verzeichnis %s kann nicht ..."
inline constexpr unsigned short kMsgCannotCreateFile = 35; // "Datei %s kann nicht angelegt ..."
inline constexpr unsigned short kMsgDiskFull = 36;        // "Auf Laufwerk %c nicht genug Platz ..."
inline constexpr unsigned short kMsgFormMaximumSize = 37; // "Maximalmaß eines Formulars: ..."
inline constexpr unsigned short kMsgSettingsUnreadable = 38; // "Die Einstellungsdatei '%s' ..."

// Screen and printer.
inline constexpr unsigned short kMsgWrongDisplayFormat = 41; // "Falsches Bildschirmformat: ..."
inline constexpr unsigned short kMsgOldPrinterDriver = 42;   // "Der Gerätetreiber von %s ..."
inline constexpr unsigned short kMsgUserPaperSizesDiffer =
    43; // "... benutzerdefinierten Papiergrößen ..."
inline constexpr unsigned short kMsgPrinterError = 44;    // "Allgemeiner Druckerfehler"
inline constexpr unsigned short kMsgNoMemoryToPrint = 45; // "Nicht genug Speicher zum Drucken"
inline constexpr unsigned short kMsgPrintsOnlyViaSpooler =
    46; // "... druckt nur über den Druckmanager!"

// Fields.
inline constexpr unsigned short kMsgTooManyFields = 47;       // "nicht mehr als %d Felder"
inline constexpr unsigned short kMsgTooManyFieldsOnPage = 48; // "... %d Felder auf einer Seite"

// Titles of the form and data dialogs, and what they ask.
inline constexpr unsigned short kMsgComposeFormTitle = 80; // "Formular zusammenstellen"
inline constexpr unsigned short kMsgOpenFormTitle = 81;    // "Formular öffnen"
inline constexpr unsigned short kMsgSaveFormTitle = 82;    // "Formular speichern"
inline constexpr unsigned short kMsgChangeFormTitle = 83;  // "Formular ändern"
inline constexpr unsigned short kMsgOpenDataTitle = 84;    // "Daten einlesen"
inline constexpr unsigned short kMsgSaveDataTitle = 85;    // "Daten speichern"
inline constexpr unsigned short kMsgInsertPage = 86;       // "Bitte die Seite %s in Drucker %s ..."
inline constexpr unsigned short kMsgEnterSizeName = 87;    // "Bitte geben Sie einen Namen ..."
inline constexpr unsigned short kMsgBadSizeName = 88;      // "Der Name '%s' kann so nicht ..."

// Titles of the searches in the directories dialog, one per field in the
// fields' order, and the measures files' filter.
inline constexpr unsigned short kMsgChooseFormsDirectory = 90;  // "Formularverzeichnis ..."
inline constexpr unsigned short kMsgChooseImagesDirectory = 91; // "Bilderverzeichnis ..."
inline constexpr unsigned short kMsgChooseDataDirectory = 92;   // "Datenverzeichnis ..."
inline constexpr unsigned short kMsgChooseRootDirectory = 93;   // "Wurzelverzeichnis ..."
inline constexpr unsigned short kMsgChooseMeasuresFile = 94;    // "Datei mit Standardmaßen ..."
inline constexpr unsigned short kMsgMeasuresFilter = 95;        // "Maßdateien (*.par)|*.par|"

// A string the table lacks.
inline constexpr unsigned short kMsgNoString = 101; // "Kein String unter %d"

// Printer calibration, proof print and the PDF export.
inline constexpr unsigned short kMsgCalibrationSheetTitle = 110; // "Kalibrierblatt für ..."
inline constexpr unsigned short kMsgCalibrationHowTo = 111;      // how to measure, two lines
inline constexpr unsigned short kMsgCalibrationPaper = 112;      // "Papier: %s × %s mm"
inline constexpr unsigned short kMsgCalibrateTitle = 113;        // "Drucker kalibrieren: %s"
inline constexpr unsigned short kMsgMarkAside = 114;           // "Marke %d liegt ... Trotzdem ...?"
inline constexpr unsigned short kMsgNoPrinterCorrection = 115; // "Diese Werte ergeben keine ..."
inline constexpr unsigned short kMsgRemeasureMark = 116;       // "Marke %d: bitte nachmessen"
inline constexpr unsigned short kMsgProofPrintTitle = 117;     // "Probedruck: %s"
inline constexpr unsigned short kMsgExportPdfTitle = 118;      // "Als PDF exportieren"
inline constexpr unsigned short kMsgPdfFilter = 119;           // "PDF-Dokumente (*.pdf)|*.pdf|"
inline constexpr unsigned short kMsgWritingPdf = 120;          // "PDF wird geschrieben"
inline constexpr unsigned short kMsgCalibrationUnitLine = 121; // "Alle Werte in %s, mit Komma ..."
inline constexpr unsigned short kMsgCalibrationOffsetLine = 122; // "Versatz: ..."
inline constexpr unsigned short kMsgCalibrationScaleLine = 123;  // "Maßstab: ..."
inline constexpr unsigned short kMsgNothingToExport = 124;       // "Keine Seite hat Felder ..."

// Tables of data sets (CSV) on the fields of a form.
inline constexpr unsigned short kMsgTableValueTooLong =
    140; // "Zeile %ld, Spalte %d: ... zu lang ..."
inline constexpr unsigned short kMsgTableUnencodable = 141; // "... außerhalb von Windows-1252 ..."
inline constexpr unsigned short kMsgTableColumnCount = 142; // "Zeile %ld: %d Spalten statt %d ..."
inline constexpr unsigned short kMsgTableUnknownField =
    143;                                                  // "... das Feld '%s' gibt es ... nicht."
inline constexpr unsigned short kMsgTableOpenQuote = 144; // "... Anführungszeichen ... nicht ..."
inline constexpr unsigned short kMsgTableSameField = 145; // "... steht zweimal in der Kopfzeile."
inline constexpr unsigned short kMsgTableNoHeader = 146;  // "Die Tabelle hat keine Kopfzeile ..."
inline constexpr unsigned short kMsgTableError = 147;     // "Tabelle %s: %s"
// 290 stays without text: the directories dialog's search from its help
// button (400) asks for it and must find none.
inline constexpr unsigned short kMsgTableNoRows = 291; // "... nur die Kopfzeile und keine ..."
inline constexpr unsigned short kMsgTableTooManyLines =
    292; // "Zeile %ld, Spalte %d: ... zu viele Zeilen ..."
inline constexpr unsigned short kMsgTableNotText = 293; // "Die Datei ist keine Tabelle ..."

// The command line without a window.
inline constexpr unsigned short kMsgBatchHelp = 150;          // the text of --help
inline constexpr unsigned short kMsgUnknownOption = 151;      // "Unbekannte Option '%s' ..."
inline constexpr unsigned short kMsgOptionWithoutValue = 152; // "Der Option %s fehlt ihr Wert."
inline constexpr unsigned short kMsgBadPageRange = 153;       // "Ungültige Seiten '%s': ..."
inline constexpr unsigned short kMsgBadCopies = 154;          // "Ungültige Anzahl '%s': ..."
inline constexpr unsigned short kMsgNoFormNamed = 155;      // "Es fehlt der Name des Formulars ..."
inline constexpr unsigned short kMsgNoDataNamed = 156;      // "Es fehlen die Daten: ..."
inline constexpr unsigned short kMsgOneOutputOnly = 157;    // "--print, --pdf, --fill-pdf, ..."
inline constexpr unsigned short kMsgDataOrTable = 158;      // "Datendateien und --table ..."
inline constexpr unsigned short kMsgOnlyWithPrint = 159;    // "Die Option %s gilt nur mit --print."
inline constexpr unsigned short kMsgNoSuchPrinter = 160;    // "Den Drucker '%s' gibt es nicht."
inline constexpr unsigned short kMsgNoDefaultPrinter = 161; // "Es gibt keinen Standarddrucker; ..."
inline constexpr unsigned short kMsgOutDirUnusable = 162;   // "In das Verzeichnis '%s' kann ..."
inline constexpr unsigned short kMsgTableUnreadable = 163;  // "Die Tabelle '%s' kann nicht ..."
inline constexpr unsigned short kMsgOnlyWithOutput = 164; // "... gilt nur mit --print oder --pdf."
inline constexpr unsigned short kMsgTooManyNames = 165;   // "Zu viele Namen: '%s'."
inline constexpr unsigned short kMsgFieldListHeading = 166; // "Feld\tNr.\tSeite\t..."
inline constexpr unsigned short kMsgFontBold = 167;         // "fett"
inline constexpr unsigned short kMsgFontItalic = 168;       // "kursiv"

// The table command of the main window and its bar.
inline constexpr unsigned short kMsgTableTitle = 169;       // "Daten aus Tabelle"
inline constexpr unsigned short kMsgTableFilter = 170;      // "Tabellen (*.csv)|*.csv|Alle ..."
inline constexpr unsigned short kMsgTableRowsSkipped = 171; // "In der Tabelle %s werden Zeilen ..."
inline constexpr unsigned short kMsgTableNoUsableRow = 172; // "Die Tabelle %s hat keine Zeile, ..."
inline constexpr unsigned short kMsgTableBarPrevious = 173; // "&Zurück"
inline constexpr unsigned short kMsgTableBarNext = 174;     // "&Weiter"
inline constexpr unsigned short kMsgTableBarClose = 175;    // "Tabelle s&chließen"
inline constexpr unsigned short kMsgTableBarShown = 176;    // "%s: Zeile %ld (Datensatz %d von %d)"

// The caption of the program's message boxes.
inline constexpr unsigned short kMsgBoxCaption = 200; // "Zorvan"

// A file that cannot be saved, with the system's reason.
inline constexpr unsigned short kMsgCannotSaveFile = 201; // "Kann Datei '%s' nicht öffnen:\n%s"
// A form whose pictures are screen bitmaps alone, to be saved portable.
inline constexpr unsigned short kMsgScreenBitmapsOnly = 202; // "%s: Die Seitenbilder sind nur ..."

// Data of another form, pages a cancel left blank, files that are no picture.
inline constexpr unsigned short kMsgDataMoreValues = 260;  // "... %d Werte ... %d Felder ..."
inline constexpr unsigned short kMsgDataFewerValues = 261; // "... %d Werte ... %d Felder ..."
inline constexpr unsigned short kMsgPageLeftBlank = 262;   // "... bleibt Seite %s ohne Bild."
inline constexpr unsigned short kMsgPagesLeftBlank = 263;  // "... die Seiten %s ohne Bild."
inline constexpr unsigned short kMsgNotAPicture = 264;     // "Die Datei %s kann nicht als Bild ..."
inline constexpr unsigned short kMsgPageNotAPicture = 265; // "Seite %d der Datei %s ..."
inline constexpr unsigned short kMsgPictureCannotOpen = 266;  // "Sie kann nicht geöffnet ..."
inline constexpr unsigned short kMsgPictureEmpty = 267;       // "Sie ist leer."
inline constexpr unsigned short kMsgPictureUnknownKind = 268; // "Sie ist kein Bild der Arten ..."
inline constexpr unsigned short kMsgPictureOtherHeader = 269; // "Ihr Bitmap-Kopf hat ..."
inline constexpr unsigned short kMsgPictureDamaged = 270;     // "Die %s-Datei ist beschädigt ..."
inline constexpr unsigned short kMsgPictureNoPage = 271;      // "Die %s-Datei hat keine Seite %d."
// A page picture of a compressed form file whose stream does not decode.
inline constexpr unsigned short kMsgPictureNotDecoded = 272; // "Datei %s: Das Bild ..."

// Pictures that cannot be shown as they are, and the work on them.
inline constexpr unsigned short kMsgBitmapCompressed = 300; // "Die Bitmap ist komprimiert ..."
inline constexpr unsigned short kMsgBitmapTopDown = 301;    // "... von oben nach unten ..."
inline constexpr unsigned short kMsgBitmapNoPixels = 302;   // "Die Bitmap hat keine Bildpunkte."
inline constexpr unsigned short kMsgBitmapDepth = 303; // "Bitmaps mit %d Bit pro Bildpunkt ..."
inline constexpr unsigned short kMsgBitmapDoesNotFit = 304; // "Die Bitmap ist unvollständig: ..."
inline constexpr unsigned short kMsgScanUnreadable = 305;   // "Die %s-Datei ist beschädigt ..."
inline constexpr unsigned short kMsgScanLocked = 306; // "... durch ein Kennwort geschützt ..."
inline constexpr unsigned short kMsgConvertingPicture = 307; // "Bild umwandeln"
inline constexpr unsigned short kMsgReadBitmap = 308;        // "Bitmap lesen"
inline constexpr unsigned short kMsgAdaptBitmap = 309;       // "Bitmap anpassen"
inline constexpr unsigned short kMsgPictureFilter = 310;     // "Bilder (*.bmp ... *.pdf)|..."
inline constexpr unsigned short kMsgNoMethodCaption = 311;   // "Info"
inline constexpr unsigned short kMsgNoMethod = 312;          // "no method %s for class image"

// The help and its viewer.
inline constexpr unsigned short kMsgHelpCaption = 320;      // "Hilfe"
inline constexpr unsigned short kMsgNoHelpFile = 321;       // "Die Hilfedatei %s kann nicht ..."
inline constexpr unsigned short kMsgNoHelpTopic = 322;      // "Das Hilfethema %ld fehlt ..."
inline constexpr unsigned short kMsgHelpTitle = 323;        // "Zorvan-Hilfe"
inline constexpr unsigned short kMsgHelpContentsTab = 324;  // "&Inhalt"
inline constexpr unsigned short kMsgHelpIndexTab = 325;     // "In&dex"
inline constexpr unsigned short kMsgHelpSearchTab = 326;    // "S&uchen"
inline constexpr unsigned short kMsgHelpBack = 327;         // "&Zurück"
inline constexpr unsigned short kMsgHelpForward = 328;      // "&Vorwärts"
inline constexpr unsigned short kMsgHelpOverview = 329;     // "Ü&bersicht"
inline constexpr unsigned short kMsgHelpKeyword = 330;      // "&Stichwort:"
inline constexpr unsigned short kMsgHelpShow = 331;         // "&Anzeigen"
inline constexpr unsigned short kMsgHelpSearchFor = 332;    // "Suchen &nach:"
inline constexpr unsigned short kMsgHelpStartSearch = 333;  // "Suche s&tarten"
inline constexpr unsigned short kMsgHelpSearching = 334;    // "Suche läuft ..."
inline constexpr unsigned short kMsgHelpNoPageFound = 335;  // "Keine Seite gefunden."
inline constexpr unsigned short kMsgHelpOnePageFound = 336; // "Eine Seite gefunden:"
inline constexpr unsigned short kMsgHelpPagesFound = 337;   // "%ld Seiten gefunden:"

// The about box, the main window and the fixed boxes of the foundation.
inline constexpr unsigned short kMsgAboutProduct = 340;      // "Zorvan 1.0"
inline constexpr unsigned short kMsgAboutNotice = 341;       // "Formulare am Bildschirm ..."
inline constexpr unsigned short kMsgAboutCaption = 342;      // "Information über Zorvan"
inline constexpr unsigned short kMsgMainWindowCaption = 343; // "Formularmanager"
inline constexpr unsigned short kMsgMenuItemMissing = 344;   // "Menüeintrag noch nicht da"
inline constexpr unsigned short kMsgFatalErrorCaption = 345; // "Fatal error"
inline constexpr unsigned short kMsgFatalError = 346;        // "In file %s line %d error'%s'"
inline constexpr unsigned short kMsgReadingFields = 347;     // "fields", the meter's caption

// Fillable PDF forms.
inline constexpr unsigned short kMsgPdfFormUnreadable =
    640; // "Die Datei %s kann nicht als PDF-..."
inline constexpr unsigned short kMsgPdfFormLocked =
    641; // "Die Datei %s ist mit einem Kennwort ..."
inline constexpr unsigned short kMsgPdfFormNoFields =
    642; // "Die Datei %s hat keine Formularfelder."
// The names part of a form file.
inline constexpr unsigned short kMsgNamesDoNotFit = 643; // "Die Feldnamen passen nicht mehr in ..."
inline constexpr unsigned short kMsgNamesRefused = 644;  // "Die Feldnamen sind fehlerhaft ..."
// The column of the fields' names in the list of --fields.
inline constexpr unsigned short kMsgFieldNameColumn = 645; // "Feldname"
// The field-name dialog.
inline constexpr unsigned short kMsgFieldNameTitle = 646;        // "Feldname: %s"
inline constexpr unsigned short kMsgFieldNameTooLong = 647;      // "Der Name hat mehr als 64 ..."
inline constexpr unsigned short kMsgFieldNameBadCharacter = 648; // "Der Name enthält ein ..."
inline constexpr unsigned short kMsgFieldNameLookalike = 649;    // "Der Name sieht aus wie ..."
inline constexpr unsigned short kMsgFieldNameTaken = 650;        // "Ein anderes Feld ..."

// Fields found on a page's picture.
inline constexpr unsigned short kMsgDetectFound = 660;      // "Felder erkannt: %d gefunden, ..."
inline constexpr unsigned short kMsgDetectNothingNew = 661; // "... kein Feld kam hinzu."
inline constexpr unsigned short kMsgDetectNone = 662;       // "... keine Felder gefunden."
inline constexpr unsigned short kMsgDetectKindFirst = 663;  // "Kästchen: %d", then the other kinds
inline constexpr unsigned short kMsgDetectLeftOut = 668;    // "... wurden weggelassen ..."
inline constexpr unsigned short kMsgDetectNoPicture = 669;  // "Diese Seite hat kein Bild ..."
inline constexpr unsigned short kMsgDetectScreenOnly = 670; // "... nur als Bildschirm-Bitmap ..."
inline constexpr unsigned short kMsgDetectDamaged = 671;    // "... lässt sich nicht lesen ..."
inline constexpr unsigned short kMsgOnPage = 672;           // "Seite %d: %s"
inline constexpr unsigned short kMsgOnlyWithCompose = 673;  // "... gilt nur mit --compose."
inline constexpr unsigned short kMsgTooManyPictures = 674;  // "Zu viele Bilder: ..."

} // namespace zorvan
