#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
    qt6-base-dev qt6-tools-dev qt6-translations-l10n libgl-dev
    # the PDF export compresses the scans with it
    libdeflate-dev
    # the help: qhelpgenerator, and the SQLite driver the help engine reads with
    qt6-documentation-tools libqt6sql6-sqlite
    # the icon's pictures, drawn from its SVG
    librsvg2-bin
    libgtest-dev libgmock-dev libbenchmark-dev
    # scans as page images: Qt's TIFF reader and Poppler's Qt 6 binding for PDF
    qt6-image-formats-plugins libpoppler-qt6-dev
    # JPEG scans and the JPEG of a PDF page decoded straight into the page image
    libjpeg-dev
    # bilevel TIFF scans decoded straight into the page image
    libtiff-dev
    # PNG scans of grey levels or black and white decoded straight into the page image
    libpng-dev
    # fillable PDF forms: Poppler's own form classes and page drawing (beside
    # its Qt binding); forms written with ReportLab, read back and filled by
    # pdftk and pypdf, the peers of the bulk fill
    libpoppler-private-dev python3-reportlab pdftk-java python3-pypdf
    # the fields found on a scan: strokes, rooms and skew of the page picture
    libleptonica-dev
    # running and showing
    fonts-liberation xvfb xauth
    # screenshots of the real program (tools/make-help-screenshots.sh,
    # tools/make-about-screenshot.sh, tools/make-dirdlg-screenshot.sh)
    x11-utils xdotool openbox
    # real-world inputs and peers used by the tests
    imagemagick netpbm jlha-utils lhasa p7zip-full libarchive-tools poppler-utils img2pdf
    # the peers of the compressed form file's benchmark: optimised PNG, Group 4 TIFF
    optipng libtiff-tools
    # the desktop menu entries and the distribution's Write document, checked;
    # the menu file read by a menu reader (pyxdg) and by xmllint
    desktop-file-utils libwps-tools python3-xdg libxml2-utils
    # the manual pages, checked
    groff-base
    # a private print spooler with a PDF queue for the print test
    cups cups-client printer-driver-cups-pdf
    # the German locale the tests of files and messages also run under
    locales
)

# Numbers written into files must not follow the desktop's locale; the tests
# check that under de_DE.UTF-8, so the machine needs that locale generated.
ensure_german_locale() {
    locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
    echo "Generating the locale de_DE.UTF-8"
    local sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen ||
        echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
}

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -eq 0 ]]; then
    ensure_german_locale
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
ensure_german_locale
