#!/usr/bin/env bash
# Runs one fuzz target for a while, on one core, over its seed corpus.
# Usage: fuzz/run.sh TARGET SECONDS [libFuzzer options...]
#   TARGET: a reader name (settingsfile, textcodec, ...) or its binary name (settingsfile_fuzz).
# Builds the fuzz targets in build-fuzz (clang++, -DPELMAR_FUZZ=ON) when needed. New inputs are
# kept in build-fuzz/fuzz/found/<reader>/ (not in the seed corpus) and a crashing input is
# written to build-fuzz/fuzz/artifacts/<reader>/; copy a crash that you fixed into
# fuzz/corpus/<reader>/ as its regression input.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
reader=${1%_fuzz}
seconds=$2
shift 2
build=${PELMAR_FUZZ_BUILD:-build-fuzz}

if [ ! -f "$build/build.ninja" ]; then
  mkdir -p "$build"
  flock "$build/.fuzz-build.lock" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DPELMAR_FUZZ=ON -DPELMAR_BUILD_GUI=OFF -DPELMAR_BUILD_TESTS=OFF >/dev/null
fi
# One build at a time, so that two runs started together do not build the same tree at once.
flock "$build/.fuzz-build.lock" cmake --build "$build" --target "${reader}_fuzz"

found="$build/fuzz/found/$reader"
artifacts="$build/fuzz/artifacts/$reader"
mkdir -p "$found" "$artifacts"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
exec "$build/fuzz/${reader}_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=25 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" \
  "$found" "fuzz/corpus/$reader"
