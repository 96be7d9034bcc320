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

out=$(dirname "$2")
file=$(basename "$2")
mkdir -p "$out"
source tools/screenshot-session.sh
session_start

"$build/program/zorvan" antrag.fpo antrag.dat &
pids+=($!)
main=$(window 'Seite 1 - antrag')
xdotool windowactivate --sync "$main"
# Hilfe > In&fo
xdotool key --window "$main" alt+h
sleep 0.5
xdotool key f
box=$(window 'Information.*Zorvan')

shoot "$box" "$file"
