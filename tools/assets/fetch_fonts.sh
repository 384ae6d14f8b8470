#!/usr/bin/env bash
# Copies the editor's font files into resources/BinaryData under the names the editor looks up,
# and their licence texts into resources/licenses. The fonts are taken unmodified from freely
# licensed packages (SIL OFL 1.1); resources/LICENSES.md says which file came from where.
#
# Run from anywhere:  tools/assets/fetch_fonts.sh
# Needs npm (the npm registry) and apt-get (Debian's archive, for fonts-cabin). The outputs are
# committed, so neither the build nor CI runs this.
set -euo pipefail

repo="$(cd "$(dirname "$0")/../.." && pwd)"
out="$repo/resources/BinaryData"
licenses="$repo/resources/licenses"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$licenses"

FONTS_VERSION=0.4.2
CABIN_VERSION=1.5-3

unpack_npm() # <package> <folder>
{
    (cd "$work" && npm pack --silent "$1@$FONTS_VERSION" >/dev/null)
    mkdir -p "$work/$2"
    tar xzf "$work"/expo-google-fonts-"$2"-"$FONTS_VERSION".tgz -C "$work/$2"
}

unpack_npm @expo-google-fonts/montserrat montserrat
unpack_npm @expo-google-fonts/orbitron orbitron
unpack_npm @expo-google-fonts/josefin-sans josefin-sans

# apt-get download writes into the current folder; _apt must be able to write there.
chmod 777 "$work"
(cd "$work" && apt-get download -q "fonts-cabin=$CABIN_VERSION" >/dev/null)
dpkg-deb -x "$work"/fonts-cabin_*.deb "$work/cabin"

# <source weight folder> <target file>. The packages ship static weights only: the
# "VariableFont_wght" names get the regular weight.
copy_npm() # <package folder> <family prefix> <weight> <target>
{
    cp "$work/$1/package/$3/$2_$3.ttf" "$out/$4"
}

for pair in 100Thin:Thin 200ExtraLight:ExtraLight 400Regular:Regular 500Medium:Medium \
            600SemiBold:SemiBold 700Bold:Bold 800ExtraBold:ExtraBold 400Regular:VariableFont_wght; do
    copy_npm montserrat Montserrat "${pair%%:*}" "Montserrat-${pair#*:}.ttf"
done

for pair in 400Regular:Regular 500Medium:Medium 600SemiBold:SemiBold 700Bold:Bold \
            800ExtraBold:ExtraBold 900Black:Black 400Regular:VariableFont_wght; do
    copy_npm orbitron Orbitron "${pair%%:*}" "Orbitron-${pair#*:}.ttf"
done

copy_npm josefin-sans JosefinSans 400Regular "JosefinSans-VariableFont_wght.ttf"

# The three "AvenirNextLTPro" names belong to a commercial face that is not shipped: they hold
# Cabin, a free humanist sans, in the matching styles.
cabin="$work/cabin/usr/share/fonts/opentype/cabin"
cp "$cabin/Cabin-Regular.otf" "$out/AvenirNextLTPro-Regular.otf"
cp "$cabin/Cabin-Bold.otf" "$out/AvenirNextLTPro-Bold.otf"
cp "$cabin/Cabin-Italic.otf" "$out/AvenirNextLTPro-It.otf"

cp "$work/montserrat/package/LICENSE_FONT" "$licenses/OFL-Montserrat.txt"
cp "$work/orbitron/package/LICENSE_FONT" "$licenses/OFL-Orbitron.txt"
cp "$work/josefin-sans/package/LICENSE_FONT" "$licenses/OFL-JosefinSans.txt"
cp "$work/cabin/usr/share/doc/fonts-cabin/copyright" "$licenses/OFL-Cabin.txt"

echo "fonts written to $out"
