#!/usr/bin/env bash
# Makes the picture of the help page "Felder erkennen" from the real program
# under Xvfb: the example scan composed into a form, "Bearbeiten" →
# "Felder erkennen" chosen with the mouse, the box answered, the window with
# the fields found; into program/resources/help/images/felder-erkennen.png.
# With OUT.png also the whole screen while the box is shown, there.
#   tools/make-detect-screenshot.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/release

if [[ "${1:-}" != --inside-xvfb ]]; then
    cmake --build "$build" --target zorvan -j 6
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" --inside-xvfb "${1:-}"
fi
screen=${2:-}

out=$root/program/resources/help/images
source tools/screenshot-session.sh
session_start

"$build/program/zorvan" --compose "$work/erkannt.fpo" "$root/examples/antrag1.bmp"
"$build/program/zorvan" "$work/erkannt.fpo" &
pids+=($!)
main=$(window 'erkannt')
xdotool windowactivate --sync "$main"
xdotool windowsize --sync "$main" 640 600
sleep 1
# The edit menu opens on its first enabled entry, "Schriftart ..." without a
# current field; "Felder erkennen" is the next.
xdotool key --window "$main" alt+b
sleep 0.5
xdotool key Down Return
sleep 2
if [[ -n "$screen" ]]; then
    import -window root "$screen"
    echo "$screen"
fi
xdotool key Return
xdotool mousemove 1200 1000
shoot "$main" felder-erkennen.png 440
