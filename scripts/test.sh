#!/usr/bin/env bash
# Installs what is needed, builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Then builds the fuzz targets with clang++ in
# build-fuzz and runs each over its seed corpus for a fixed number of inputs (skipped when
# PELMAR_SKIP_FUZZ=1). Usage: scripts/test.sh [ctest arguments]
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
# The tests' fixed locale, time zone and window platform. The per-test environment list of
# tests/CMakeLists.txt does not reach every discovered test, so the command sets it too.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure -j2 --timeout 300 "$@")

if [ "${PELMAR_SKIP_FUZZ:-0}" != 1 ]; then
  fuzz_build=${PELMAR_FUZZ_BUILD:-build-fuzz}
  cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DPELMAR_FUZZ=ON -DPELMAR_BUILD_GUI=OFF -DPELMAR_BUILD_TESTS=OFF >/dev/null
  cmake --build "$fuzz_build" --target fuzz-targets
  (cd "$fuzz_build" && ctest --output-on-failure -j2 -L fuzz)
fi
