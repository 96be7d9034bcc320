# The session of the screenshot scripts under Xvfb, sourced by them once
# they run inside it: a window manager, the program's settings in a
# temporary directory naming examples/ as the forms, data and bitmap
# directory (nothing there is written), and the helpers `window` and
# `shoot`. Expects $root (the source tree) and $out (where pictures go).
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
