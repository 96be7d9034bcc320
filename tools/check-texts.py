#!/usr/bin/env python3
"""Checks that the texts the user reads come from a string table: no string
literal in the sources of program/ or installer/ holds a Windows-1252 letter
(a \\x escape of 0x80 and above, or a character outside ASCII) or a German
sentence, except the few byte values and file keys listed below; and every
internal error names its module through the one constant of module_names.h.
Prints each slip and exits 1."""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), ".."))
trees = sys.argv[2:] or ["program", "installer"]

# (file, literal as written): bytes, not words; or names in files.
ALLOWED = {
    # Byte values a table may start with or may not hold.
    ("program/model/csv_table.cpp", r"\xEF\xBB\xBF"),
    ("program/model/csv_table.cpp", r"\x81\x8D\x8F\x90\x9D"),
    # The binary comment of a PDF's first lines.
    ("program/pdf/pdf_writer.cpp", r"%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"),
    # Keys of the profile file Zorvan.ini.
    ("program/base/settings.cpp", r"Ma\xdf"),
    ("program/base/settings.cpp", r"Schriftgr\xf6\xdf"),
    ("installer/install_group.cpp", r"Ma\xdf"),
    # A dash where a value is not known yet: a sign, no word.
    ("program/print/calibration_dialog.cpp", r"\x96"),
    # The archive decoder's own reports, below the installer and its table:
    # the installer silences its messages and words its faults itself.
    ("installer/ar.cpp", "Kann %s nicht anlegen"),
    ("installer/io.cpp", r"n zu groß %d > %d\n"),
    ("installer/io.cpp", "Fehler"),
}
GERMAN = re.compile(r"\b(nicht|werden|wird|kann|keine?|Datei|Bitte|Fehler|Verzeichnis)\b")
HIGH_ESCAPE = re.compile(r"\\x[89a-fA-F][0-9a-fA-F]")
# A string or character literal, a comment, or a raw string.
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"|'
                   r"'(?:[^'\\\n]|\\.)*'", re.S)
MODULE_NAME = re.compile(r'(printInternError\(\s*kMsgInternalError\s*,|exitTheApplication\()\s*"')
MODULE_CONSTANT = re.compile(r"TOKENIZE|FIELD|FIELDSTO|FORMULAR|FORMWIN|FIELDWIN|HELP|IMAGE|"
                             r"IMAGEIO|FORMPAR|FORMDIA")


def sources():
    for tree in trees:
        for folder, _, files in os.walk(os.path.join(root, tree)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), path


slips = []
for relative, path in sources():
    text = open(path, encoding="utf-8").read()
    code = []  # the text with its comments blanked, for the module names
    last = 0
    for match in TOKEN.finditer(text):
        literal = match.group(3)
        blank = match.group(0).startswith(("//", "/*"))
        code.append(text[last:match.start()])
        code.append(re.sub(r"[^\n]", " ", match.group(0)) if blank else match.group(0))
        last = match.end()
        if literal is None:
            continue
        line = text.count("\n", 0, match.start()) + 1
        if MODULE_CONSTANT.fullmatch(literal) and not relative.endswith("base/module_names.h"):
            slips.append(f"{relative}:{line}: module name {literal} outside module_names.h")
        if (relative, literal) in ALLOWED:
            continue
        if (HIGH_ESCAPE.search(literal) or any(ord(c) > 127 for c in literal) or
                GERMAN.search(literal)):
            slips.append(f"{relative}:{line}: text outside the string table: \"{literal}\"")
    code.append(text[last:])
    code = "".join(code)
    for match in MODULE_NAME.finditer(code):
        line = code.count("\n", 0, match.start()) + 1
        slips.append(f"{relative}:{line}: module name written out: use module_names.h")

for slip in slips:
    print(slip)
print(f"{len(slips)} texts outside the string tables")
sys.exit(1 if slips else 0)
