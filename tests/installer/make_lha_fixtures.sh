#!/usr/bin/env bash
# Makes archives with Debian's jlha-utils ("lha a1o5": level-1 headers,
# -lh5-) from varied files, for the archive tests. The files are kept beside
# the archive so that extraction can be compared byte for byte.
#
#   make_lha_fixtures.sh DIR [SCALE]
#
# DIR/files/* are the inputs, DIR/jlha.ar the archive. SCALE multiplies the
# size of the larger files (the benchmark uses a large one).
set -euo pipefail
dir=$1
scale=${2:-1}
mkdir -p "$dir/files"
cd "$dir/files"

# Deterministic noise: a counter through AES would need openssl; a seeded
# awk generator is enough for bytes that do not compress.
noise() { # bytes seed
    LC_ALL=C awk -v n="$1" -v seed="$2" 'BEGIN {
        srand(seed); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }'
}

text=/usr/share/common-licenses/GPL-3
[[ -r $text ]] || text=/etc/services

for ((k = 0; k < 3 * scale; k++)); do cat "$text"; done > text.txt
sed 's/the/THE/g; s/of/0f/g' "$text" > text2.txt
cp /bin/ls binary.bin
for ((k = 0; k < scale; k++)); do cat /bin/bash; done > binaries.bin
noise $((100000 * scale)) 1 > random.bin
: > empty.txt
head -c 8192 text.txt > exact8192.txt
head -c 8191 binaries.bin > short8191.bin
head -c 8193 binaries.bin > long8193.bin
head -c $((200000 * scale)) /dev/zero > zeros.bin
printf 'a' > one.txt
# Many windows of mixed content: text, binary and noise in turns.
for ((k = 0; k < 20 * scale; k++)); do
    head -c 30000 text2.txt
    head -c 20000 binaries.bin | tail -c 10000
    noise 3000 $((k + 2))
done > windows.bin

lha a1o5q ../jlha.ar ./* > /dev/null
