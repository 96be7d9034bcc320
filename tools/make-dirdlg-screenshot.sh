#!/usr/bin/env bash
# Pictures of the directories dialog of the real program under Xvfb: the
# dialog as "Datei > Verzeichnisse ..." opens it, and the directory chooser
# its "&Suchen" opens for the forms directory.
#   tools/make-dirdlg-screenshot.sh [DIR]     (default: build/shots)
# writes DIR/verzeichnisse.png and DIR/verzeichnis-suchen.png. The program
# runs with settings of its own in a temporary directory, as for the help's
# pictures; both dialogs are cancelled, so nothing is written.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/release
out=$(realpath -m "${1:-build/shots}")

if [[ "${2:-}" != --inside-xvfb ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -Wno-dev >/dev/null
    cmake --build "$build" --target zorvan -j 2
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" "$out" --inside-xvfb
fi

mkdir -p "$out"
source "$root/tools/screenshot-session.sh"
session_start

"$build/program/zorvan" &
pids+=($!)
main=$(window 'Seite 1')
xdotool windowactivate --sync "$main"
# "&Datei", then "&Verzeichnisse ..."; a busy machine may swallow the
# keys while the window is still coming up, so they are tried again.
dialog=
for _ in 1 2 3 4 5; do
    sleep 1
    xdotool key --window "$main" alt+d
    sleep 0.5
    xdotool key v
    sleep 1
    dialog=$(xdotool search --name 'Verzeichnisse ausw' 2>/dev/null | head -1 || true)
    [[ -n "$dialog" ]] && break
    xdotool key Escape Escape
done
dialog=$(window 'Verzeichnisse ausw')
shoot "$dialog" verzeichnisse.png

xdotool key --window "$dialog" alt+s
chooser=$(window 'Formular Verzeichniss ausw')
shoot "$chooser" verzeichnis-suchen.png
xdotool key --window "$chooser" Escape
sleep 0.5
xdotool key --window "$dialog" Escape
