#!/usr/bin/env bash
# Makes examples/antrag-seite1.bmp: a scanned-looking German form page, A4 at
# 100 dpi, 8-bit grey Windows bitmap, drawn with ImageMagick. A ruler line of
# exactly 10 cm lies near the bottom, to check the true size on screen.
set -euo pipefail
cd "$(dirname "$0")/.."
out=examples/antrag-seite1.bmp
font=$(fc-match -f '%{file}' 'Liberation Sans')
bold=$(fc-match -f '%{file}' 'Liberation Sans:bold')

# Millimetres to pixels at 100 dpi.
px() { awk -v mm="$1" 'BEGIN { printf "%d", mm * 100 / 25.4 + 0.5 }'; }

draw=()
box() { # label, x, y, width, height (mm)
    local x=$(px "$2") y=$(px "$3") r=$(px "$(awk -v a="$2" -v b="$4" 'BEGIN{print a+b}')")
    local b=$(px "$(awk -v a="$3" -v b="$5" 'BEGIN{print a+b}')")
    draw+=(-font "$font" -pointsize 9 -draw "text $x,$((y - 4)) '$1'")
    draw+=(-fill none -stroke black -strokewidth 1 -draw "rectangle $x,$y $r,$b" -stroke none -fill black)
}

draw+=(-fill black -font "$bold" -pointsize 16 -draw "text $(px 20),$(px 25) 'Antrag auf Erteilung einer Parkerlaubnis'")
draw+=(-font "$font" -pointsize 10 -draw "text $(px 20),$(px 32) 'Stadtverwaltung Musterstadt – Ordnungsamt – Marktplatz 1 – 12345 Musterstadt'")
draw+=(-stroke black -strokewidth 2 -draw "line $(px 20),$(px 36) $(px 190),$(px 36)" -stroke none)
box "Name" 20 50 80 10
box "Vorname" 110 50 80 10
box "Straße, Hausnummer" 20 72 170 10
box "PLZ" 20 94 30 10
box "Ort" 60 94 130 10
box "Amtliches Kennzeichen" 20 116 60 10
box "Grund des Antrags" 20 138 170 40
box "Ort, Datum" 20 200 80 10
box "Unterschrift" 110 200 80 10
draw+=(-font "$font" -pointsize 8 -draw "text $(px 20),$(px 225) 'Bitte in Druckbuchstaben ausfüllen. Zutreffendes ankreuzen.'")

# The ruler: 10 cm with a tick every centimetre.
y=$(px 260)
draw+=(-stroke black -strokewidth 1 -draw "line $(px 20),$y $(px 120),$y")
for cm in $(seq 0 10); do
    x=$(px $((20 + 10 * cm)))
    draw+=(-draw "line $x,$((y - 8)) $x,$((y + 8))")
done
draw+=(-stroke none -font "$font" -pointsize 8 -draw "text $(px 20),$((y + 22)) 'Lineal: 10 cm'")

convert -size "$(px 210)x$(px 297)" xc:white -units PixelsPerInch -density 100 \
    "${draw[@]}" \
    -attenuate 0.15 +noise Gaussian -blur 0x0.4 -background white -rotate 0.15 -gravity center \
    -extent "$(px 210)x$(px 297)" -colorspace Gray -colors 256 -type Palette -depth 8 \
    -compress None "BMP3:$out"
echo "made $out"
