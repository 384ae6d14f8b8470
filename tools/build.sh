#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Orvex-Arp and installs the plug-ins where hosts
# look for them (~/.vst3 and ~/.vst).
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/setup-debian.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"

artefacts=build/plugin/OrvexArp_artefacts/RelWithDebInfo
if [ -d "$artefacts/VST3/Orvex-Arp.vst3" ]; then
    mkdir -p ~/.vst3
    rm -rf ~/.vst3/Orvex-Arp.vst3
    cp -r "$artefacts/VST3/Orvex-Arp.vst3" ~/.vst3/
    echo "installed ~/.vst3/Orvex-Arp.vst3"
fi
if [ -f "$artefacts/VST/Orvex-Arp.so" ]; then
    mkdir -p ~/.vst
    cp "$artefacts/VST/Orvex-Arp.so" ~/.vst/
    echo "installed ~/.vst/Orvex-Arp.so"
fi
