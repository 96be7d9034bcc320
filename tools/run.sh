#!/usr/bin/env bash
# Installs what is needed, builds, and starts zorvan on the example form.
# The program runs with settings of its own (build/run-config/Zorvan.ini),
# which name examples/ as the forms, data and bitmap directory; settings the
# program writes stay there too.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -Wno-dev >/dev/null
cmake --build build/release -j "$(nproc)"

config=$root/build/run-config
mkdir -p "$config"
if [[ ! -f "$config/Zorvan.ini" ]]; then
    printf '[Zorvan]\nRoot=%s\nFormulare=%s\nDaten=%s\nBilder=%s\nMa\xdfe=%s\n' \
        "$root" "$root/examples" "$root/examples" "$root/examples" \
        "$root/examples/beispiel.par" >"$config/Zorvan.ini"
fi
export XDG_CONFIG_HOME=$config
if [[ $# -eq 0 && -f examples/antrag.fpo ]]; then
    set -- antrag.fpo antrag.dat
fi
exec build/release/program/zorvan "$@"
