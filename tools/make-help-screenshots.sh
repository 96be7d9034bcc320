#!/usr/bin/env bash
# Makes the pictures of the help pages from the real program under Xvfb and
# writes them into program/resources/help/images/, cropped and reduced to
# 256 colours. Run it again whenever the program's look changes; the build
# takes the pictures into the help collection.
#   tools/make-help-screenshots.sh            all pictures
# The program runs on the example form with settings of its own in a
# temporary directory, as tools/run.sh starts it; nothing in examples/ is
# written.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/release

if [[ "${1:-}" != --inside-xvfb ]]; then
    tools/deps.sh
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -Wno-dev >/dev/null
    cmake --build "$build" --target zorvan help_show -j "$(nproc)"
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" --inside-xvfb
fi

out=$root/program/resources/help/images
mkdir -p "$out"
source tools/screenshot-session.sh
session_start

# The main window on the example form, and a field being edited.
"$build/program/zorvan" antrag.fpo antrag.dat &
pids+=($!)
main=$(window 'Seite 1 - antrag')
xdotool windowactivate --sync "$main"
# Client coordinates: the licence-plate field of the example form.
xdotool mousemove --window "$main" 150 477 click 1
shoot "$main" feld-bearbeiten.png 330x90+55+435
# Narrower than the page, so it fits the help's pages: the scroll bars show.
xdotool windowsize --sync "$main" 600 500
shoot "$main" hauptfenster.png
kill "${pids[-1]}"

# The help viewer with its index, on the page about printing.
"$build/tools/help_show" "$build/program/zorvan.qhc" 26 &
pids+=($!)
help=$(window 'Zorvan-Hilfe')
xdotool windowactivate --sync "$help"
xdotool windowsize --sync "$help" 640 440
xdotool key --window "$help" alt+d
xdotool type --window "$help" --delay 50 drucken
shoot "$help" hilfefenster.png
