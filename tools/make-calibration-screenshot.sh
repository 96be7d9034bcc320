#!/usr/bin/env bash
# A picture of the calibration dialog ("Datei > Drucker kalibrieren ...")
# under Xvfb, as it opens after the calibration sheet was printed, with
# example measurements typed in (tools/calibration_dialog_show.cpp).
#   tools/make-calibration-screenshot.sh [FILE]
# (default: program/resources/help/images/kalibrieren.png, the picture of
# the help page). The dialog is cancelled, so nothing is written.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/release

if [[ "${1:-}" != --inside-xvfb ]]; then
    out=$(realpath -m "${1:-program/resources/help/images/kalibrieren.png}")
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -Wno-dev >/dev/null
    cmake --build "$build" --target calibration_dialog_show -j 2
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" --inside-xvfb "$out"
fi
file=$2
out=$(dirname "$file")
mkdir -p "$out"
source "$root/tools/screenshot-session.sh"
session_start

"$build/tools/calibration_dialog_show" &
pids+=($!)
dialog=$(window 'Drucker kalibrieren')
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
shoot "$dialog" "$(basename "$file")"
xdotool key --window "$dialog" Escape
