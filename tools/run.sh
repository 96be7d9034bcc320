#!/usr/bin/env bash
# Installs what is needed, builds, and starts zorvan on the example form.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -Wno-dev >/dev/null
cmake --build build/release -j "$(nproc)"
if [[ ! -x build/release/program/zorvan ]]; then
    echo "zorvan is not built yet: the main window comes with a later change." >&2
    exit 1
fi
exec build/release/program/zorvan "$@"
