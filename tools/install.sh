#!/usr/bin/env bash
# ./tools/install.sh [artefacts folder]
# Installs the built VST 3 and VST 2 plug-ins into ~/.vst3 and ~/.vst, where Linux hosts look for
# them, without their debug information: the build folder keeps the debuggable copies.
set -euo pipefail
cd "$(dirname "$0")/.."

artefacts="${1:-build/plugin/OrvexArp_artefacts/RelWithDebInfo}"

# Strips the copy only: debug information and the symbols no loader needs go; the dynamic
# symbols a host looks up stay.
install_stripped() {
    local from="$1" to="$2"
    mkdir -p "$(dirname "$to")"
    strip --strip-unneeded -o "$to.part" "$from"
    mv "$to.part" "$to"
}

if [ -d "$artefacts/VST3/Orvex-Arp.vst3" ]; then
    rm -rf ~/.vst3/Orvex-Arp.vst3
    mkdir -p ~/.vst3
    cp -r "$artefacts/VST3/Orvex-Arp.vst3" ~/.vst3/
    for library in "$artefacts"/VST3/Orvex-Arp.vst3/Contents/*/*.so; do
        install_stripped "$library" ~/.vst3/Orvex-Arp.vst3/"${library#"$artefacts"/VST3/Orvex-Arp.vst3/}"
    done
    echo "installed ~/.vst3/Orvex-Arp.vst3"
fi
if [ -f "$artefacts/VST/Orvex-Arp.so" ]; then
    install_stripped "$artefacts/VST/Orvex-Arp.so" ~/.vst/Orvex-Arp.so
    echo "installed ~/.vst/Orvex-Arp.so"
fi
