#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a few seconds each, from
# the seed corpus in fuzz/corpus/<target> when there is one. A crash, leak,
# timeout or running out of memory fails: the script then shows the end of
# that target's output (the stack) and the input that did it in base64, so
# that the failure can be reproduced elsewhere:
#   base64 -d > input <<< '...'; build/sanitize/fuzz/<target> input
# The other targets still run; the script exits non-zero at the end.
set -euo pipefail
build=$1
seconds=${2:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
stack_lines=60
largest_shown_input=4096

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Prints every input that the failed run left behind, in base64 when small.
show_inputs() { # artifact-directory
    local input size
    for input in "$1"/*; do
        [[ -f "$input" ]] || continue
        size=$(stat -c %s "$input")
        echo "-- $(basename "$input") ($size bytes)"
        if [[ $size -lt $largest_shown_input ]]; then
            base64 -w 0 "$input"
            echo
        else
            echo "(too large to show)"
        fi
    done
}

found=0
failed=()
for target in "$build"/fuzz/fuzz_*; do
    [[ -f "$target" && -x "$target" ]] || continue # not the autogen directories
    found=1
    name=$(basename "$target")
    work="$scratch/$name/corpus"
    artifacts="$scratch/$name/artifacts"
    log="$scratch/$name/output"
    mkdir -p "$work" "$artifacts"
    seeds=()
    [[ -d "$root/fuzz/corpus/$name" ]] && seeds=("$root/fuzz/corpus/$name")
    echo "== fuzzing $name for ${seconds}s"
    status=0
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$artifacts/" "$work" "${seeds[@]}" >"$log" 2>&1 || status=$?
    if [[ $status -eq 0 ]]; then # its last coverage line and the count of runs
        { grep -E '^#[0-9]+[[:space:]]' "$log" || true; } | tail -n 1
        tail -n 1 "$log"
    else
        echo "!! $name failed with exit code $status; the end of its output:"
        tail -n "$stack_lines" "$log"
        echo "!! the input of $name's failure:"
        show_inputs "$artifacts"
        failed+=("$name")
    fi
    rm -rf "${scratch:?}/$name"
done
[[ $found -eq 1 ]] || echo "no fuzz targets built"
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "!! fuzzing failed: ${failed[*]}"
    exit 1
fi
