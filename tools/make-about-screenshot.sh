#!/usr/bin/env bash
# Makes a picture of the about box of the real program under Xvfb: zorvan
# starts on the example form, "Hilfe > Info" opens the box, and the box with
# its title bar is written to FILE (default build/release/about.png).
#   tools/make-about-screenshot.sh [FILE]
# The program runs with settings of its own in a temporary directory, as
# tools/run.sh starts it; nothing in examples/ is written.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/release

if [[ "${1:-}" != --inside-xvfb ]]; then
    out=$(realpath -m "${1:-$build/about.png}")
    tools/deps.sh
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -Wno-dev >/dev/null
    cmake --build "$build" --target zorvan -j "$(nproc)"
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" --inside-xvfb "$out"
fi

out=$2
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config" "$(dirname "$out")"

# A window manager, so that the box has its title bar.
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

"$build/program/zorvan" antrag.fpo antrag.dat &
pids+=($!)
main=$(window 'Seite 1 - antrag')
xdotool windowactivate --sync "$main"
# Hilfe > In&fo
xdotool key --window "$main" alt+h
sleep 0.5
xdotool key f
box=$(window 'Information.*Zorvan')
sleep 1

# The box with its frame: left, right, top, bottom of the frame around it.
import -window root "$work/screen.png"
x=$(xwininfo -id "$box" | awk '/Absolute upper-left X/ {print $NF}')
y=$(xwininfo -id "$box" | awk '/Absolute upper-left Y/ {print $NF}')
w=$(xwininfo -id "$box" | awk '/Width:/ {print $NF}')
h=$(xwininfo -id "$box" | awk '/Height:/ {print $NF}')
IFS=', ' read -r l r t b < <(xprop -id "$box" _NET_FRAME_EXTENTS | sed 's/.*= //')
convert "$work/screen.png" -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage \
    -strip "$out"
echo "$out"
