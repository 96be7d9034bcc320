#!/usr/bin/env bash
# A picture of the compose-form dialog of the real program under Xvfb:
#   tools/compose-screenshot.sh [OUT.png]      (default: compose-dialog.png)
# The program starts with settings of its own in a temporary directory (the
# example's measures file, the test bitmaps as the images directory),
# "&Neu ..." opens the dialog, the first bitmap is picked in the file list,
# and the dialog with its frame is cut out of the screen. Nothing in the
# repository is written but OUT.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/release
out=$(realpath -m "${1:-compose-dialog.png}")

if [[ "${2:-}" != --inside-xvfb ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -Wno-dev >/dev/null
    cmake --build "$build" --target zorvan -j 2
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" "$out" --inside-xvfb
fi

# window TITLE: the id of the first window whose title matches.
source "$root/tools/screenshot-session.sh"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config" "$work/bilder"
cp "$root"/tests/data/bitmaps/*.bmp "$root/examples/antrag1.bmp" "$work/bilder/"
cp "$root/examples/beispiel.par" "$work/zorvan.par"

# A window manager, so that the dialog has its title bar.
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 1

printf '[Zorvan]\nRoot=%s\nFormulare=%s\nDaten=%s\nBilder=%s\nMa\xdfe=%s\n' \
    "$work" "$work" "$work" "$work/bilder" "$work/zorvan.par" >"$work/config/Zorvan.ini"
export XDG_CONFIG_HOME=$work/config
export QT_QPA_PLATFORM=xcb


"$build/program/zorvan" &
pids+=($!)
main=$(window 'Seite 1 - unbenannt')
xdotool windowactivate --sync "$main"
# "&Datei", "&Formulare", "&Neu ..."
xdotool key --window "$main" alt+d
sleep 0.5
xdotool key f
sleep 0.5
xdotool key n
dialog=$(window 'Formular zusammenstellen')
xdotool windowactivate --sync "$dialog"
sleep 0.5
# The file list is the second tab stop: pick its first bitmap.
xdotool key Tab Down
sleep 1

import -window root "$work/screen.png"
x=$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {print $NF}')
y=$(xwininfo -id "$dialog" | awk '/Absolute upper-left Y/ {print $NF}')
w=$(xwininfo -id "$dialog" | awk '/Width:/ {print $NF}')
h=$(xwininfo -id "$dialog" | awk '/Height:/ {print $NF}')
IFS=', ' read -r l r t b < <(xprop -id "$dialog" _NET_FRAME_EXTENTS | sed 's/.*= //')
convert "$work/screen.png" -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage \
    -strip "$out"
echo "$out"
