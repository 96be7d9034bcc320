#!/usr/bin/env bash
# Makes the bitmap fixtures of the image tests with ImageMagick and netpbm
# (Debian packages imagemagick, netpbm). Run from anywhere; writes into
# tests/data/bitmaps/. Each picture has a plain PPM beside it (*.truth.ppm),
# decoded by ImageMagick, that the tests compare our reading against.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/bitmaps"
mkdir -p "$out"
cd "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A colourful 37 x 23 picture (odd width, odd height), and a 30 x 5 one.
convert -size 37x23 gradient:red-blue \( -size 37x23 gradient:yellow-green -rotate 90 \
    -resize 37x23! \) -compose multiply -composite -fill white -draw "rectangle 3,4 9,12" \
    -fill black -draw "line 0,22 36,0" "$tmp/src.ppm"
convert -size 30x5 xc:white -fill black -draw "point 0,0 point 29,4 line 5,1 20,3" "$tmp/small.ppm"

dens=(-units PixelsPerInch -density 300x150)
convert "$tmp/src.ppm" "${dens[@]}" -monochrome -compress none BMP3:im1.bmp
convert "$tmp/src.ppm" "${dens[@]}" -colors 16 -compress none BMP3:im4.bmp
convert "$tmp/src.ppm" "${dens[@]}" -colors 200 -compress none BMP3:im8.bmp
convert "$tmp/src.ppm" "${dens[@]}" -type truecolor -compress none BMP3:im24.bmp
convert "$tmp/small.ppm" -monochrome BMP3:im1small.bmp
ppmtobmp -windows "$tmp/src.ppm" >netpbm24.bmp 2>/dev/null
ppmquant 16 "$tmp/src.ppm" 2>/dev/null | ppmtobmp -windows -bpp 4 >netpbm4.bmp 2>/dev/null
ppmquant 200 "$tmp/src.ppm" 2>/dev/null | ppmtobmp -windows -bpp 8 >netpbm8.bmp 2>/dev/null
ppmtopgm "$tmp/small.ppm" | pgmtopbm -threshold | ppmtobmp -windows -bpp 1 >netpbm1.bmp 2>/dev/null

for f in im1 im4 im8 im24 im1small netpbm24 netpbm4 netpbm8 netpbm1; do
    convert "$f.bmp" -compress none -depth 8 "ppm:$f.truth.ppm"
done

# What the adaptation refuses: compressed rows, and a file cut short.
convert "$tmp/src.ppm" -colors 200 -compress RLE BMP3:rle8.bmp
head -c 700 im24.bmp >truncated.bmp
# An OS/2 bitmap (12-byte info header) is not recognised.
convert "$tmp/src.ppm" -colors 16 BMP2:os2.bmp

# PCX files: recognised, sizes and resolutions read, pixels not read.
convert "$tmp/src.ppm" -colors 200 -units PixelsPerInch -density 200x100 PCX:im8.pcx
ppmtopcx -xpos 4 -ypos 2 "$tmp/src.ppm" >netpbm24.pcx 2>/dev/null
