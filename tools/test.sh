#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test (GUI tests under Xvfb), then
# the sanitizer runs (tools/sanitize.sh): the suites that need no screen and the fuzz corpora
# under the address and undefined-behaviour sanitizers, the suites that start threads under
# the thread sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/setup-debian.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"

xvfb-run -a ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300

./tools/sanitize.sh address
./tools/sanitize.sh thread
