#!/usr/bin/env bash
# Installs what is needed, builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Usage: scripts/test.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Paths relative to the checkout in the compiler cache, so another clone reuses its results.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

build=${PELMAR_TEST_BUILD:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMAR_SANITIZE=ON >/dev/null
cmake --build "$build"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
cd "$build"
ctest --output-on-failure -j2 "$@"
