#!/usr/bin/env bash
# The preview model over a large generated run: build time of its rows, a filter, a category
# change on two folders and a re-sort, and the preview's memory per row.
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
ninja -C "$build" -j2 pelmar6-previewbench >/dev/null
"$build/pelmar6-previewbench" "${args[@]}"
