#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a few seconds each, from
# the seed corpus in fuzz/corpus/<target> when there is one. A crash fails.
set -euo pipefail
build=$1
seconds=${2:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
found=0
for target in "$build"/fuzz/fuzz_*; do
    [[ -f "$target" && -x "$target" ]] || continue
    found=1
    name=$(basename "$target")
    work=$(mktemp -d)
    seeds=()
    [[ -d "$root/fuzz/corpus/$name" ]] && seeds=("$root/fuzz/corpus/$name")
    echo "== fuzzing $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$work/" "$work" "${seeds[@]}" 2>&1 | tail -n 3
    rm -rf "$work"
done
[[ $found -eq 1 ]] || echo "no fuzz targets built"
