#!/usr/bin/env bash
# Fails when an executable exports a name of the project's own. Poppler's
# libraries have classes of common names (Page, Object, Annot); a symbol the
# program exported would take the place of Poppler's own, and Poppler would
# run our code. The program's names live in namespace zorvan and the
# platform's in platform, so the linker has nothing of ours to export: only
# the standard library's inline templates (and a sanitizer's runtime) may
# appear.
set -euo pipefail
status=0
for program in "$@"; do
    # C++ names only, told by their mangled beginnings; allowed are the
    # standard library's (St, S*, __gnu_cxx), operators new and delete, the
    # inline code and type information of Qt's classes, and a sanitizer's
    # runtime.
    own=$(nm -D --defined-only "$program" | awk '$3 ~ /^_Z/ { print $3 }' |
        grep -Ev '^_ZZ?(N|NK|TV|TI|TS|TT|Th|GV)?(S[a-zA-Z_]|St|9__gnu_cxx|11__sanitizer|6__asan|7__ubsan|6__lsan|14__interception|6fuzzer)|^_Z(nw|na|dl|da)|^_Z(TV|TI|TS|N|NK)?[0-9]+Q' |
        c++filt || true)
    if [[ -n "$own" ]]; then
        echo "$program exports names of its own:"
        echo "$own" | head -20
        status=1
    fi
done
exit $status
