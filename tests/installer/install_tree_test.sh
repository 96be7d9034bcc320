#!/usr/bin/env bash
# cmake --install into a staging prefix: the programs in bin/, their files in
# share/zorvan/ under the names the installer offers (zorvan looks for the
# examples, its measures file and its help there), a valid
# desktop entry, and the icon when the sources have one.
set -euo pipefail
build=$1
source=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null

fail=0
check() { # description, test...
    local what=$1
    shift
    if ! "$@"; then
        echo "missing or wrong: $what"
        fail=1
    fi
}
check "bin/zorvan" test -x "$stage/usr/bin/zorvan"
check "bin/tarvikinstall" test -x "$stage/usr/bin/tarvikinstall"
check "example form" cmp -s "$source/examples/antrag.fpo" "$stage/usr/share/zorvan/forms/antrag.fpo"
check "example data" cmp -s "$source/examples/antrag.dat" "$stage/usr/share/zorvan/daten/antrag.dat"
check "example scan" cmp -s "$source/examples/antrag1.bmp" "$stage/usr/share/zorvan/bilder/antrag1.bmp"
check "measures file" cmp -s "$source/examples/beispiel.par" "$stage/usr/share/zorvan/zorvan.par"
check "desktop entry" desktop-file-validate "$stage/usr/share/applications/zorvan.desktop"
check "desktop entry starts zorvan" grep -qx 'Exec=zorvan %f' "$stage/usr/share/applications/zorvan.desktop"
check "copyright" cmp -s "$source/packaging/copyright" "$stage/usr/share/doc/zorvan/copyright"
check "changelog" cmp -s "$source/packaging/changelog" <(gzip -dc "$stage/usr/share/doc/zorvan/changelog.gz")
for page in zorvan tarvikinstall; do
    check "manual page $page" cmp -s "$source/docs/man/$page.1" \
        <(gzip -dc "$stage/usr/share/man/man1/$page.1.gz")
    check "manual page $page without groff warnings" \
        test -z "$(groff -man -ww -z -K utf8 "$source/docs/man/$page.1" 2>&1)"
done
for size in 16 32 48 64 128 256; do
    if [[ -f "$build/program/icons/zorvan-$size.png" ]]; then
        check "icon ${size}x$size" cmp -s "$build/program/icons/zorvan-$size.png" \
            "$stage/usr/share/icons/hicolor/${size}x$size/apps/zorvan.png"
    fi
done
for help in zorvan.qhc zorvan.qch; do
    if [[ -f "$build/program/$help" ]]; then
        check "$help" test -f "$stage/usr/share/zorvan/$help"
    fi
done
# Nothing else lands outside bin/ and share/.
extra=$(cd "$stage/usr" && find . -mindepth 1 -maxdepth 1 ! -name bin ! -name share)
check "only bin/ and share/ (found: $extra)" test -z "$extra"
exit $fail
