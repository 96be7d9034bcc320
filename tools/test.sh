#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the build under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each
# libFuzzer target; then the tests that write files and those of the menus,
# help and dialogs again under a German UTF-8 locale, the latter on xcb under
# Xvfb. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

tools/deps.sh
tools/check-format.sh

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1"
jobs=$(nproc)

configure() { # build-dir, extra cmake arguments
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -Wno-dev "$@" >/dev/null
}

# Line tables are enough for the stacks of a failing test and halve the
# compile time of full debug information.
configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build/release -j "$jobs"

# One clang build serves the sanitizers and the fuzzers: the tests and the
# libFuzzer targets share its instrumented libraries.
configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DZV_TEST_COMPILE_OPTIONS=-O0 -DCMAKE_CXX_COMPILER=clang++ \
    -DZV_SANITIZE=ON -DZV_FUZZ=ON -DZV_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
tools/fuzz.sh build/sanitize "${ZV_FUZZ_SECONDS:-10}"

echo "== tests under the sanitizers"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
echo "== tests"
ctest --test-dir build/release --output-on-failure -j "$jobs"

# A German desktop again: the tests that write files (no number may take the
# locale's decimal comma) offscreen; and those of the menus, help and dialogs
# on a real X server with a window manager, where menus get their keys and
# the pointer otherwise than offscreen. They share one display, so they run
# one at a time.
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
echo "== tests that write files, under $LANG"
ctest --test-dir build/release --output-on-failure -j "$jobs" -L '^files$'
echo "== menus, help and dialogs on xcb (Xvfb, openbox), under $LANG"
ZV_TEST_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
    status=0
    ctest --test-dir build/release --output-on-failure -L "^ui$" || status=$?
    kill $wm
    exit $status'
