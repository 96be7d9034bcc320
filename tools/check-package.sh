#!/usr/bin/env bash
# Builds the Debian package from a release build and checks it with lintian:
#
#   tools/check-package.sh [BUILD_DIR]
#
# BUILD_DIR (default build/release) must be configured. No error and no
# warning is the bar: the script fails on either and shows lintian's notes
# as well. lintian is not among tools/deps.sh, since no test needs it:
# apt-get install lintian.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
if ! command -v lintian >/dev/null; then
    echo "check-package: lintian is missing (apt-get install lintian)" >&2
    exit 2
fi
cmake --build "$build" --target zorvan tarvikinstall zorvan_help zv_package_docs
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name '*.deb' -print -quit)
echo "== lintian $(basename "$deb")"
lintian --info --display-info --fail-on error,warning "$deb"
echo "lintian: no error, no warning"
