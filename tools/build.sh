#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Orvex-Arp and installs the plug-ins where hosts
# look for them (~/.vst3 and ~/.vst), without their debug information (tools/install.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/setup-debian.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"

./tools/install.sh build/plugin/OrvexArp_artefacts/RelWithDebInfo
