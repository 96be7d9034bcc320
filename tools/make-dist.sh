#!/usr/bin/env bash
# Makes the distribution that tarvikinstall installs from:
#
#   tools/make-dist.sh [-b BUILD_DIR] [--no-build] DIR
#
# DIR gets tarvikinstall, zorvan, zorvan.par, lizenz.wri, readme.txt and the
# archives root.ar, image.ar, forms.ar and data.ar (made with our mkar; their
# members are listed in installer/dist/contents.list). The programs come from
# BUILD_DIR (default build/release), which is configured and built first
# unless --no-build is given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
make=1
while [[ $# -gt 1 ]]; do
    case $1 in
    -b) build=$(cd "$2" 2>/dev/null && pwd || echo "$2"); shift 2 ;;
    --no-build) make=0; shift ;;
    *) break ;;
    esac
done
if [[ $# -ne 1 ]]; then
    echo "usage: tools/make-dist.sh [-b BUILD_DIR] [--no-build] DIR" >&2
    exit 2
fi
dist=$1

if [[ $make -eq 1 ]]; then
    if [[ ! -f "$build/CMakeCache.txt" ]]; then
        cmake -S "$root" -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$build" --target zorvan tarvikinstall mkar mkwri
fi
for tool in program/zorvan installer/tarvikinstall tools/mkar tools/mkwri; do
    [[ -x "$build/$tool" ]] || { echo "make-dist: $build/$tool is missing" >&2; exit 1; }
done

mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

install -m 0755 -s "$build/installer/tarvikinstall" "$dist/tarvikinstall"
install -m 0755 -s "$build/program/zorvan" "$dist/zorvan"
install -m 0644 "$root/examples/beispiel.par" "$dist/zorvan.par"
install -m 0644 "$root/installer/dist/readme.txt" "$dist/readme.txt"
"$build/tools/mkwri" "$root/installer/dist/lizenz.txt" "$dist/lizenz.wri"

# Each archive's members are gathered under their names, then packed.
for archive in root.ar image.ar forms.ar data.ar; do
    mkdir -p "$stage/$archive"
done
while read -r archive member source; do
    [[ -z "$archive" || "$archive" == \#* ]] && continue
    case $source in
    source:*) file=$root/${source#source:} ;;
    build:*) file=$build/${source#build:} ;;
    *) echo "make-dist: bad source '$source' for $member" >&2; exit 1 ;;
    esac
    if [[ ! -f "$file" ]]; then
        echo "make-dist: $member left out of $archive ($file is not there)" >&2
        continue
    fi
    [[ -d "$stage/$archive" ]] || { echo "make-dist: unknown archive $archive" >&2; exit 1; }
    # The member keeps its file's date and permissions.
    cp -p "$file" "$stage/$archive/$member"
done <"$root/installer/dist/contents.list"
for archive in root.ar image.ar forms.ar data.ar; do
    members=()
    while IFS= read -r -d '' name; do
        members+=("$name")
    done < <(cd "$stage/$archive" && find . -maxdepth 1 -type f -printf '%P\0' | sort -z)
    (cd "$stage/$archive" && "$build/tools/mkar" "$dist/$archive" ${members[@]+"${members[@]}"})
done
echo "distribution in $dist"
