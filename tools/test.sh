#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test (GUI tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/setup-debian.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"

xvfb-run -a ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
