#!/usr/bin/env bash
# Compares a backup into a Zip archive with `zip -r -1` of the same tree, and an unchanged
# second run of the backup with its first run, in one run on this machine (medians of --runs).
#
# usage: bench/zip.sh [--runs N] [--files N] [--dirs N] [--cli PATH]
# Defaults: 5 runs, 20,000 small files in 1,000 directories, pelmar6-cli of build-bench
# (Release, built here unless --cli names another one).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
work="${TMPDIR:-/tmp}/pelmar-bench-zip-$$"
runs=5 files=20000 dirs=1000 cli=""
while (( $# )); do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --dirs) dirs=$2; shift 2 ;;
    --cli) cli=$2; shift 2 ;;
    *) echo "usage: bench/zip.sh [--runs N] [--files N] [--dirs N] [--cli PATH]" >&2; exit 2 ;;
  esac
done
command -v zip >/dev/null || { echo "bench/zip.sh: zip missing (scripts/setup.sh installs it)" >&2; exit 2; }
if [[ -z "$cli" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  ninja -C "$build" -j2 pelmar6-cli >/dev/null
  cli="$build/pelmar6-cli"
fi
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
results="$work/results.tsv"
: >"$results"

python3 "$here/bench/smalltree.py" "$work/src" "$files" "$dirs"
mkdir -p "$work/dst"
"$cli" new "$work/zip.pel" >/dev/null
"$cli" set "$work/zip.pel" "SrcDrive=$work/src" "DestDrive=$work/dst" "DestDirectory=/" "DestType=1" \
  "DestZipName=backup.zip" "ZipCompression=1" "ZipTempMode=0" "TouchSrc=false" "TouchDest=true" \
  "ShowPreview=false" "ShowSummary=0" >/dev/null
"$cli" remove "$work/zip.pel" SearchDirectories "/*" >/dev/null 2>&1 || true
"$cli" add "$work/zip.pel" SearchDirectories "/*" >/dev/null

measure() {  # CASE TOOL PREPARE COMMAND...
  local name=$1 tool=$2 prepare=$3; shift 3
  "$prepare"
  sync
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1 || {
    echo "bench/zip.sh: $tool failed in $name:" >&2; tail -5 "$work/out.txt" >&2; exit 1; }
  end=$(date +%s.%N)
  printf '%s\t%s\t%s\n' "$name" "$tool" "$(python3 -c "print($end-$start)")" >>"$results"
}
none() { :; }
fresh() { rm -f "$work/dst/backup.zip" "$work/ref.zip"; }

for r in $(seq 1 "$runs"); do
  echo "round $r of $runs ..." >&2
  measure first zip fresh sh -c 'cd "$1" && zip -q -r -1 "$2" .' sh "$work/src" "$work/ref.zip"
  measure first pelmar fresh "$cli" run "$work/zip.pel" /backup --yes
  measure unchanged pelmar none "$cli" run "$work/zip.pel" /backup --yes
done
unzip -tq "$work/dst/backup.zip" >/dev/null

python3 - "$results" "$files" <<'PY'
import statistics, sys
data = {}
for line in open(sys.argv[1]):
    case, tool, secs = line.rstrip("\n").split("\t")
    data.setdefault((case, tool), []).append(float(secs))
med = lambda c, t: statistics.median(data[(c, t)])
first, ref, unchanged = med("first", "pelmar"), med("first", "zip"), med("unchanged", "pelmar")
print(f"| case | pelmar s | reference | reference s | ratio |")
print(f"|---|---|---|---|---|")
print(f"| first backup of {sys.argv[2]} files into a Zip archive | {first:.2f} | zip -r -1 | {ref:.2f} | {first / ref:.2f} |")
print(f"| unchanged second run | {unchanged:.2f} | first run | {first:.2f} | {unchanged / first:.2f} |")
PY
