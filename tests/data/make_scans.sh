#!/usr/bin/env bash
# Makes the scan fixtures of the scan tests: PNG, JPEG and TIFF files written
# by ImageMagick, PDF files by img2pdf (ImageMagick's policy on Debian does not
# write PDF) and one locked by Ghostscript. Run from anywhere; writes into
# tests/data/scans/. Each raster picture has a plain PPM beside it
# (*.truth.ppm), decoded by ImageMagick on white paper, that the tests compare
# our reading against.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/scans"
mkdir -p "$out"
cd "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The colourful 37 x 23 picture of the bitmap fixtures (odd width and height).
convert -size 37x23 gradient:red-blue \( -size 37x23 gradient:yellow-green -rotate 90 \
    -resize 37x23! \) -compose multiply -composite -fill white -draw "rectangle 3,4 9,12" \
    -fill black -draw "line 0,22 36,0" "$tmp/src.ppm"
# One of the same size with a colour of its own at nearly every pixel.
convert -size 37x23 xc:black -channel R -fx '(i*7%256)/255' -channel G -fx '(j*11%256)/255' \
    -channel B -fx '(i*j%256)/255' +channel -depth 8 "$tmp/rich.ppm"

inch=(-units PixelsPerInch)
convert "$tmp/src.ppm" "${inch[@]}" -density 300 -monochrome png1.png
convert "$tmp/src.ppm" "${inch[@]}" -density 200x100 -colorspace Gray -depth 8 png8grey.png
convert "$tmp/src.ppm" -colorspace Gray -depth 16 -define png:exclude-chunks=pHYs png16grey.png
convert "$tmp/src.ppm" "${inch[@]}" -density 150 -colors 50 PNG8:pngpalette.png
convert "$tmp/src.ppm" "${inch[@]}" -density 150 -type TrueColor PNG24:png24.png
convert "$tmp/rich.ppm" "${inch[@]}" -density 150 -depth 8 PNG24:pngrich.png
convert "$tmp/rich.ppm" "${inch[@]}" -density 150 -depth 16 PNG48:png48.png
convert "$tmp/src.ppm" "${inch[@]}" -density 150 -alpha set -channel A -fx 'i<18?1:0.4' \
    +channel -fill none -draw "color 20,20 point" PNG32:pngalpha.png
convert "$tmp/src.ppm" "${inch[@]}" -density 200 -quality 85 jpeg24.jpg
convert "$tmp/src.ppm" -units PixelsPerCentimeter -density 40 -colorspace Gray -quality 85 \
    jpeggrey.jpg
convert "$tmp/src.ppm" -units Undefined -density 1 -quality 85 jpegnodensity.jpg
convert "$tmp/src.ppm" "${inch[@]}" -density 300 -monochrome -compress Group4 tiffg4.tif
convert "$tmp/src.ppm" "${inch[@]}" -density 300 -colorspace Gray -depth 8 -compress LZW \
    tifflzwgrey.tif
convert "$tmp/rich.ppm" -units PixelsPerCentimeter -density 80 -type TrueColor -depth 16 \
    -compress Zip tiffzip48.tif
convert "$tmp/src.ppm" "${inch[@]}" -density 150 -colors 16 -compress RLE tiffpackbits16.tif
convert "$tmp/src.ppm" "${inch[@]}" -density 150 -type TrueColor -depth 8 -compress None \
    tiffnone24.tif
convert "$tmp/src.ppm" "${inch[@]}" -density 150 -type TrueColor -compress JPEG -quality 90 \
    tiffjpeg.tif
# Two pictures: the second with its own size and resolution.
convert \( "$tmp/src.ppm" -monochrome -set units PixelsPerInch -set density 300 \) \
    \( "$tmp/src.ppm" -resize 20x10! -colorspace Gray -set units PixelsPerInch -set density 100 \) \
    -depth 8 -compress LZW tiff2pages.tif

for f in png1.png png8grey.png png16grey.png pngpalette.png png24.png pngrich.png png48.png pngalpha.png jpeg24.jpg \
    jpeggrey.jpg jpegnodensity.jpg tiffg4.tif tifflzwgrey.tif tiffzip48.tif tiffpackbits16.tif \
    tiffnone24.tif tiffjpeg.tif; do
    convert "$f" -background white -flatten -compress none -depth 8 "ppm:${f%.*}.truth.ppm"
done
convert "tiff2pages.tif[1]" -compress none -depth 8 ppm:tiff2pages-2.truth.ppm

# PDF files: a page that is one JPEG scan; three pages of scans at their own
# resolutions; a page of 2 x 3 cm whose picture does not fill it.
img2pdf -o pdfjpeg.pdf jpeg24.jpg
img2pdf -o pdf3pages.pdf png24.png jpeggrey.jpg png1.png
img2pdf --pagesize 2cmx3cm --imgsize 1cmx1cm -o pdfdrawn.pdf png24.png
gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOwnerPassword=owner -sUserPassword=user \
    -sOutputFile=pdflocked.pdf pdfjpeg.pdf

# Damaged files: each starts as its kind does.
head -c 400 png24.png >damaged.png
head -c 200 jpeg24.jpg >damaged.jpg
{ printf 'II*\0\x08\0\0\0'; head -c 64 /dev/zero; } >damaged.tif
printf '%%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n%%%%EOF\n' >damaged.pdf
# A PNG named as a bitmap is a PNG all the same.
cp png8grey.png scan.bmp

# An A6 card at 300 dpi with two boxes: a picture of its own size, which no
# named format fits, and fields to find on it.
convert -size 1240x1748 xc:white -fill none -stroke black -strokewidth 5 \
    -draw "rectangle 120,200 1120,330" -draw "rectangle 120,420 600,550" -monochrome \
    -units PixelsPerInch -density 300 a6card.png
