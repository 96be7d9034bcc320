# Sourced by the scripts that make pictures of the real program under Xvfb
# (make-help-screenshots.sh, make-about-screenshot.sh), with $root the
# repository.
#   session_start   a window manager, so that windows have their title bars,
#                   and settings of their own in a temporary directory $work
#                   that name examples/ as the forms, data and bitmap
#                   directory; both go when the script ends. Programs the
#                   script starts in the background and adds to pids go too.
#   window TITLE    the id of the first window whose title matches the
#                   regular expression TITLE; waits up to 20 s.
#   shoot ...       a picture of a window into the directory $out (below).

pids=()
session_end() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}

session_start() {
    work=$(mktemp -d)
    trap session_end EXIT
    mkdir -p "$work/config"
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    printf '[Zorvan]\nRoot=%s\nFormulare=%s\nDaten=%s\nBilder=%s\nMa\xdfe=%s\n' \
        "$root" "$root/examples" "$root/examples" "$root/examples" \
        "$root/examples/beispiel.par" >"$work/config/Zorvan.ini"
    export XDG_CONFIG_HOME=$work/config
    export QT_QPA_PLATFORM=xcb
}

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
