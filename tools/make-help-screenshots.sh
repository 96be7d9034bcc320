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

# window TITLE: the id of the first window whose title matches.
source "$root/tools/x11-windows.sh"

# shoot WINDOW FILE [WIDTHxHEIGHT+X+Y | HEIGHT]: the window with its frame
# (its upper HEIGHT pixels), or the given part of its client area, as a PNG
# of at most 256 colours.
shoot() {
    local id=$1 file=$2 part=${3:-}
    sleep 1
    import -window root "$work/screen.png"
    local x y w h
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $NF}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $NF}')
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $NF}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $NF}')
    local crop
    if [[ "$part" == *x* ]]; then
        local pw ph px py
        IFS='x+' read -r pw ph px py <<<"$part"
        crop="${pw}x${ph}+$((x + px))+$((y + py))"
    else
        # left, right, top, bottom of the frame around the client area
        local l r t b
        IFS=', ' read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //')
        local height=$((h + t + b))
        if [[ -n "$part" && "$part" -lt "$height" ]]; then
            height=$part
        fi
        crop="$((w + l + r))x${height}+$((x - l))+$((y - t))"
    fi
    convert "$work/screen.png" -crop "$crop" +repage -strip +dither -colors 256 "PNG8:$out/$file"
    echo "$out/$file"
}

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
