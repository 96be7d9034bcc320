#!/usr/bin/env bash
# Pictures of the directories dialog of the real program under Xvfb: the
# dialog as "Datei > Verzeichnisse ..." opens it, and the directory chooser
# its "&Suchen" opens for the forms directory.
#   tools/make-dirdlg-screenshot.sh [DIR]     (default: build/shots)
# writes DIR/verzeichnisse.png and DIR/verzeichnis-suchen.png. The program
# runs with settings of its own in a temporary directory that name
# examples/; nothing is written there, and the dialog is cancelled.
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

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out" "$work/config"

# A window manager, so that windows have their title bars.
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 1

printf '[Zorvan]\nRoot=%s\nFormulare=%s\nDaten=%s\nBilder=%s\nMa\xdfe=%s\n' \
    "$root" "$root/examples" "$root/examples" "$root/examples" \
    "$root/examples/beispiel.par" >"$work/config/Zorvan.ini"
export XDG_CONFIG_HOME=$work/config
export QT_QPA_PLATFORM=xcb

# The id of the first window whose title matches $1; waits up to 20 s.
window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
        if [[ -n "$id" ]]; then
            echo "$id"
            return
        fi
        sleep 0.1
    done
    echo "no window '$1'" >&2
    exit 1
}

# shoot WINDOW FILE: the window with its frame.
shoot() {
    local id=$1 file=$2
    sleep 1
    import -window root "$work/screen.png"
    local x y w h l r t b
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $NF}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $NF}')
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $NF}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $NF}')
    IFS=', ' read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //')
    convert "$work/screen.png" -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" \
        +repage -strip "$out/$file"
    echo "$out/$file"
}

"$build/program/zorvan" &
pids+=($!)
main=$(window 'Seite 1')
xdotool windowactivate --sync "$main"
# "&Datei", then "&Verzeichnisse ..."
xdotool key --window "$main" alt+d
sleep 0.5
xdotool key v
dialog=$(window 'Verzeichnisse ausw')
shoot "$dialog" verzeichnisse.png

xdotool key --window "$dialog" alt+s
chooser=$(window 'Formular Verzeichniss ausw')
shoot "$chooser" verzeichnis-suchen.png
xdotool key --window "$chooser" Escape
sleep 0.5
xdotool key --window "$dialog" Escape
