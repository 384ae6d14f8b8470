#!/usr/bin/env bash
# ./tools/sanitize.sh address|thread
# Builds, in a folder of its own (build-address, build-thread), only the test binaries one
# sanitizer run needs, with every target (JUCE's compiled copy included) under the sanitizers,
# and runs their tests:
#   address  the address and undefined-behaviour sanitizers over the suites that need no screen
#            (label "headless") and the fuzz targets' corpora (tests named <Input>Fuzz.<Case>)
#   thread   the thread sanitizer over the suites whose tests start threads (label "threads")
# Any finding stops its test with a failure. ./tools/test.sh runs both after the main suite.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
    address)
        sanitizers=address,undefined
        targets=(orvex_tests_headless orvex_tests_fuzz)
        selections=("-L headless" "-R Fuzz\\. -LE headless")
        ;;
    thread)
        sanitizers=thread
        targets=(orvex_tests_threads)
        selections=("-L threads")
        ;;
    *)
        echo "usage: $0 address|thread" >&2
        exit 2
        ;;
esac

folder="build-$1"
# ORVEX_JOBS: fewer parallel jobs on a shared machine.
jobs="${ORVEX_JOBS:-$(nproc)}"

# -O1 and line tables only: the usual sanitizer build, and far cheaper to compile than the
# main build's -O2 -g; reports still name file and line. No plug-in formats, no benchmarks.
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DORVEX_SANITIZE=$sanitizers" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DORVEX_BUILD_FORMATS=OFF -DORVEX_BUILD_BENCHMARKS=OFF
cmake --build "$folder" --parallel "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
for selection in "${selections[@]}"; do
    # shellcheck disable=SC2086 # a selection is an option and its pattern
    ctest --test-dir "$folder" $selection --output-on-failure --parallel "$jobs" --timeout 600
done
