#!/usr/bin/env bash
# The preview model over a large generated run: build time of its rows, a filter, a category
# change on two folders, re-sorts (with the sort alone timed against the run's collating sort),
# and the preview's memory per row.
#
# usage: bench/preview.sh [--pairs N] [--dirs N] [--build DIR]
# Defaults: 100,000 pairs in 1,000 directories; builds pelmar6-previewbench (Release) in
# build-bench unless --build names another build directory. Never part of the test command.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --pairs|--dirs) args+=("$1" "$2"); shift 2 ;;
    *) echo "bench/preview.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
# The build's output only when it fails.
if ! ninja -C "$build" -j2 pelmar6-previewbench >"$build/previewbench-build.log" 2>&1; then
  tail -n 40 "$build/previewbench-build.log" >&2
  exit 1
fi
"$build/pelmar6-previewbench" "${args[@]}"
