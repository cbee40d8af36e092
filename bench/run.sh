#!/usr/bin/env bash
# Compares `pelmar6-cli run` with `rsync -a --delete` and `cp -a` on generated trees, in one run
# on this machine: the median of several runs of each case, the ratio against the reference,
# and the peak memory (maximum resident set size) of each command; an untimed pass after the
# rounds takes the peak of the program's anonymous memory (bench/peakanon.py) for the same cases.
#
# usage: bench/run.sh [--runs N] [--small N] [--dirs N] [--first N] [--large N] [--large-mb N]
#                     [--million N] [--million-dirs N] [--chain N] [--million-runs N] [--no-million]
#                     [--cache DIR] [--work DIR] [--build DIR] [--stored-only]
# Defaults: 5 runs, 100,000 small files in 1,000 directories, a first backup of 20,000 small
# files and of 20 files of 50 MB. It builds pelmar6-cli (Release) in build-bench unless
# --build names another build directory. Never part of the test command.
#
# The scale cases run on 1,000,000 files in 1,000 directories and one chain of 100 nested
# directories (--million, --million-dirs, --chain make it smaller for a try): the unchanged
# backup and synchronisation and the first backup, --million-runs times each (default 1), with
# the ratio of their times to the same cases on the --small tree. The tree and its copy are made
# once and kept in the cache directory (--cache, default $TMPDIR/pelmar-bench-cache) for the
# next run; --no-million leaves the scale cases out.
#
# The synchronisations look up their orphans in the snapshot (OrphanModeB 5). A first
# synchronisation of the --first tree into an empty directory writes the snapshot each round,
# once from what the run's search saw and once (PELMAR_SNAPSHOT_BY_SEARCH) by searching both
# trees again.
#
# The stored-file cases back the first trees up compressed (rate 1), encrypted (AES-256) and
# both, against one stream of the same data through `gzip -1`, `openssl enc -aes-256-cbc` and
# both in a pipe (one core each); --stored-only runs just these.
set -euo pipefail

runs=5 small=100000 dirs=1000 first=20000 large=20 largeMb=50 storedOnly=0
million=1000000 millionDirs=1000 chain=100 millionRuns=1 noMillion=0
cache="${TMPDIR:-/tmp}/pelmar-bench-cache"
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-bench"
work="${TMPDIR:-/tmp}/pelmar-bench.$$"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --small) small=$2; shift 2 ;;
    --dirs) dirs=$2; shift 2 ;;
    --first) first=$2; shift 2 ;;
    --large) large=$2; shift 2 ;;
    --large-mb) largeMb=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --stored-only) storedOnly=1; shift ;;
    --million) million=$2; shift 2 ;;
    --million-dirs) millionDirs=$2; shift 2 ;;
    --chain) chain=$2; shift 2 ;;
    --million-runs) millionRuns=$2; shift 2 ;;
    --no-million) noMillion=1; shift ;;
    --cache) cache=$2; shift 2 ;;
    *) echo "bench/run.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

[ -x /usr/bin/time ] || { echo "bench/run.sh: /usr/bin/time missing (scripts/setup.sh installs it)" >&2; exit 2; }
command -v rsync >/dev/null || { echo "bench/run.sh: rsync missing" >&2; exit 2; }
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" -j2 pelmar6-cli >/dev/null
cli="$build/pelmar6-cli"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
results="$work/results.tsv"
: >"$results"

# Deterministic trees: file i holds its own number, written with fixed write times.
make_small_tree() {  # ROOT FILES DIRS [CHAIN]
  python3 "$here/bench/smalltree.py" "$@"
}
make_large_tree() {  # ROOT FILES MB
  mkdir -p "$1"
  for i in $(seq 1 "$2"); do
    head -c "$(( $3 * 1048576 ))" /dev/zero | tr '\0' "$(printf "\\$(printf '%03o' $(( 65 + i % 26 )))")" >"$1/big$i.bin"
    touch -d "2024-01-01 00:00:$(( i % 60 ))" "$1/big$i.bin"
  done
}

# A backup profile from SRC to DEST through the console's own commands.
make_profile() {  # FILE SRC DEST
  rm -f "$1"
  "$cli" new "$1" >/dev/null
  "$cli" set "$1" "SrcDrive=$2" "DestDrive=$3" "DestDirectory=/" "TouchSrc=false" "TouchDest=true" \
    "ShowPreview=false" "ShowSummary=0" >/dev/null
  "$cli" remove "$1" SearchDirectories "/*" >/dev/null 2>&1 || true
  "$cli" add "$1" SearchDirectories "/*" >/dev/null
}

# The profile FILE stored compressed (rate 1) and/or encrypted with a 256-bit key in the profile.
make_stored_profile() {  # FILE SRC DEST ZLIB AES
  make_profile "$1" "$2" "$3"
  "$cli" set "$1" "DirZlib=$4" "DirZlibCompression=1" "DirAes=$5" "DirAesStrength=2" "DirAesStorage=0" \
    "DirAesKey=bench-key-0123456789abcdefghijklmnop" >/dev/null
}

# Runs one command under /usr/bin/time; appends "case tool seconds maxrss_kb cpu_seconds" to the results.
measure() {  # CASE TOOL PREPARE-FUNCTION COMMAND...
  local name=$1 tool=$2 prepare=$3; shift 3
  "$prepare"
  sync
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1 || {
    echo "bench/run.sh: $tool failed in $name:" >&2; tail -5 "$work/out.txt" >&2; exit 1; }
  end=$(date +%s.%N)
  local rss cpu
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  cpu=$(awk '/(User|System) time \(seconds\)/ { s += $NF } END { print s + 0 }' "$work/time.txt")
  printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$tool" "$(python3 -c "print($end-$start)")" "$rss" "$cpu" >>"$results"
}

none() { :; }

# Runs the command once untimed, then measures it. On a virtual machine whose host takes back the
# guest's idle memory, the first tool to write 1 GB after a while pays for the host to hand the
# memory back page by page (3 s where cp, writing next into the pages just freed, paid nothing);
# after a rehearsal every tool writes into pages the machine has just used, as on a machine in
# use. Used for the large files, whose copies are deleted between runs.
measure_rehearsed() {  # CASE TOOL PREPARE-FUNCTION COMMAND...
  "$3"
  "${@:4}" >/dev/null 2>&1 || true
  measure "$@"
}

# Every timed command finds its trees in the page cache. Some virtual machines page out what was
# not touched for a minute (their kernel's proactive reclaim), which gave the first tool of a
# case the disk reads of the source and the others none. The names and sizes of the trees of an
# unchanged case, and the content of the source of a first backup, are read right before each
# timed command.
warm_meta() { for tree in "$@"; do find "$tree" -printf '%s\n' >/dev/null; done; }
warm_data() { warm_meta "$1"; find "$1" -type f -exec cat {} + >/dev/null; }
warm_small() { warm_meta "$work/small" "$work/small-copy"; }
warm_million() { warm_meta "$mtree/src" "$mtree/copy"; }

echo "generating trees in $work ..." >&2
make_small_tree "$work/small" "$small" "$dirs"
cp -a "$work/small" "$work/small-copy"
make_small_tree "$work/first" "$first" "$dirs"
make_large_tree "$work/large" "$large" "$largeMb"
mkdir -p "$work/empty-src" "$work/empty-dst"

make_profile "$work/unchanged.pel" "$work/small" "$work/small-copy"
make_sync_profile() {  # FILE SRC DEST
  make_profile "$1" "$2" "$3"
  "$cli" set "$1" "TouchSrc=true" "OrphanModeB=5" >/dev/null
}
make_sync_profile "$work/sync.pel" "$work/small" "$work/small-copy"
make_sync_profile "$work/syncfirst.pel" "$work/first" "$work/first-dst"
make_profile "$work/first.pel" "$work/first" "$work/first-dst"
make_profile "$work/large.pel" "$work/large" "$work/large-dst"
make_profile "$work/base.pel" "$work/empty-src" "$work/empty-dst"
for kind in zlib aes both; do
  case $kind in zlib) z=true a=false ;; aes) z=false a=true ;; both) z=true a=true ;; esac
  make_stored_profile "$work/first-$kind.pel" "$work/first" "$work/first-dst" $z $a
  make_stored_profile "$work/large-$kind.pel" "$work/large" "$work/large-dst" $z $a
done
aeskey=$(printf '%064x' 7) aesiv=$(printf '%032x' 9)
# The reference of KIND as a shell command over "$1" (the tree) and "$2" (the one output file).
stream_ref() {  # KIND
  local enc="openssl enc -aes-256-cbc -K $aeskey -iv $aesiv"
  case $1 in
    zlib) echo 'tar -cf - -C "$1" . | gzip -1 >"$2" && sync' ;;
    aes) echo "tar -cf - -C \"\$1\" . | $enc >\"\$2\" && sync" ;;
    both) echo "tar -cf - -C \"\$1\" . | gzip -1 | $enc >\"\$2\" && sync" ;;
  esac
}
fresh_ref_small() { rm -f "$work/ref.out"; warm_data "$work/first"; }
fresh_ref_large() { rm -f "$work/ref.out"; warm_data "$work/large"; }

# The synchronisation keeps its snapshot between runs: one run first so it exists.
"$cli" run "$work/sync.pel" /sync --yes >/dev/null

# The scale tree: made once, kept in the cache with its copy, and a synchronisation's snapshot.
mtree="$cache/tree-$million-$millionDirs-$chain"
if (( ! noMillion && ! storedOnly )); then
  if [ ! -e "$mtree/complete" ]; then
    echo "generating the scale tree in $mtree (kept for the next run) ..." >&2
    rm -rf "$mtree"
    mkdir -p "$mtree"
    make_small_tree "$mtree/src" "$million" "$millionDirs" "$chain"
    cp -a "$mtree/src" "$mtree/copy"
    touch "$mtree/complete"
  fi
  make_profile "$work/m-unchanged.pel" "$mtree/src" "$mtree/copy"
  make_sync_profile "$work/m-sync.pel" "$mtree/src" "$mtree/copy"
  make_profile "$work/m-first.pel" "$mtree/src" "$work/m-first-dst"
  make_profile "$work/s-first.pel" "$work/small" "$work/s-first-dst"
  "$cli" run "$work/m-sync.pel" /sync --yes >/dev/null
fi
# The copies of a first backup are moved aside, not deleted, before the next one: ext4 passes over
# inodes deleted in the last seconds when it makes new files, reading the inode table for each
# (recently_deleted), and after deleting 20,000 files right before a run that took three
# quarters of the samples of both cp and the program, with a different share for each. Nobody
# makes a first backup right after deleting as many files; the moved copies go at the end.
retired=0
retire() {  # DIR
  [ -e "$1" ] || return 0
  mkdir -p "$work/retired"
  retired=$((retired + 1))
  mv "$1" "$work/retired/$retired"
}
fresh_mfirst() { retire "$work/m-first-dst"; mkdir "$work/m-first-dst"; warm_data "$mtree/src"; }
fresh_mfirst_cp() { retire "$work/m-first-dst"; warm_data "$mtree/src"; }
fresh_sfirst() { retire "$work/s-first-dst"; mkdir "$work/s-first-dst"; warm_data "$work/small"; }
fresh_sfirst_cp() { retire "$work/s-first-dst"; warm_data "$work/small"; }
fresh_syncfirst() { retire "$work/first-dst"; mkdir "$work/first-dst"; rm -f "$work/syncfirst.pel.lst"; warm_data "$work/first"; }

fresh_first() { retire "$work/first-dst"; mkdir "$work/first-dst"; warm_data "$work/first"; }
fresh_large() { rm -rf "$work/large-dst"; mkdir "$work/large-dst"; warm_data "$work/large"; }
fresh_first_cp() { retire "$work/first-dst"; warm_data "$work/first"; }
fresh_large_cp() { rm -rf "$work/large-dst"; warm_data "$work/large"; }

for r in $(seq 1 "$runs"); do
  echo "round $r of $runs ..." >&2
  # The same trees stored plain: what the stored form adds to the program's own per-file work.
  measure first-small-plain pelmar fresh_first "$cli" run "$work/first.pel" /backup --yes
  measure_rehearsed first-large-plain pelmar fresh_large "$cli" run "$work/large.pel" /backup --yes
  for kind in zlib aes both; do
    measure "first-small-$kind" pelmar fresh_first "$cli" run "$work/first-$kind.pel" /backup --yes
    measure "first-small-$kind" ref fresh_ref_small sh -c "$(stream_ref $kind)" sh "$work/first" "$work/ref.out"
    measure_rehearsed "first-large-$kind" pelmar fresh_large "$cli" run "$work/large-$kind.pel" /backup --yes
    measure_rehearsed "first-large-$kind" ref fresh_ref_large sh -c "$(stream_ref $kind)" sh "$work/large" "$work/ref.out"
  done
  (( storedOnly )) && continue
  # Alternating order within each round spreads the machine's load over all tools.
  measure base pelmar none "$cli" run "$work/base.pel" /backup --yes
  if (( r % 2 )); then
    measure unchanged pelmar warm_small "$cli" run "$work/unchanged.pel" /backup --yes
    measure unchanged rsync warm_small rsync -a --delete "$work/small/" "$work/small-copy/"
  else
    measure unchanged rsync warm_small rsync -a --delete "$work/small/" "$work/small-copy/"
    measure unchanged pelmar warm_small "$cli" run "$work/unchanged.pel" /backup --yes
  fi
  measure sync pelmar warm_small "$cli" run "$work/sync.pel" /sync --yes
  measure sync rsync warm_small rsync -a --delete "$work/small/" "$work/small-copy/"
  measure first-small cp fresh_first_cp cp -a "$work/first" "$work/first-dst"
  measure first-small pelmar fresh_first "$cli" run "$work/first.pel" /backup --yes
  measure first-small rsync fresh_first rsync -a --delete "$work/first/" "$work/first-dst/"
  # cp -a leaves its copies in the page cache; the program's run ends with them on the device.
  measure first-small cp+sync fresh_first_cp sh -c 'cp -a "$1" "$2" && sync' sh "$work/first" "$work/first-dst"
  # A first synchronisation writes its snapshot: from the search's draft, and by searching again.
  measure sync-first pelmar fresh_syncfirst "$cli" run "$work/syncfirst.pel" /sync --yes
  measure sync-first pelmar-search fresh_syncfirst env PELMAR_SNAPSHOT_BY_SEARCH=1 "$cli" run "$work/syncfirst.pel" /sync --yes
  measure_rehearsed first-large pelmar fresh_large "$cli" run "$work/large.pel" /backup --yes
  measure_rehearsed first-large cp fresh_large_cp cp -a "$work/large" "$work/large-dst"
  measure_rehearsed first-large cp+sync fresh_large_cp sh -c 'cp -a "$1" "$2" && sync' sh "$work/large" "$work/large-dst"
done

# The scale cases: fewer rounds, the same alternation.
if (( ! noMillion && ! storedOnly )); then
  for r in $(seq 1 "$millionRuns"); do
    echo "scale round $r of $millionRuns ..." >&2
    measure m-unchanged pelmar warm_million "$cli" run "$work/m-unchanged.pel" /backup --yes
    measure m-unchanged rsync warm_million rsync -a --delete "$mtree/src/" "$mtree/copy/"
    measure m-sync pelmar warm_million "$cli" run "$work/m-sync.pel" /sync --yes
    measure m-sync rsync warm_million rsync -a --delete "$mtree/src/" "$mtree/copy/"
    # The first backup of the --small tree right before the million's, in the same state of the
    # machine (the million's trees just read): the base of the million's growth.
    measure s-first pelmar fresh_sfirst "$cli" run "$work/s-first.pel" /backup --yes
    measure s-first cp+sync fresh_sfirst_cp sh -c 'cp -a "$1" "$2" && sync' sh "$work/small" "$work/s-first-dst"
    measure m-first pelmar fresh_mfirst "$cli" run "$work/m-first.pel" /backup --yes
    measure m-first cp fresh_mfirst_cp cp -a "$mtree/src" "$work/m-first-dst"
    measure m-first cp+sync fresh_mfirst_cp sh -c 'cp -a "$1" "$2" && sync' sh "$mtree/src" "$work/m-first-dst"
    measure m-first rsync fresh_mfirst rsync -a --delete "$mtree/src/" "$work/m-first-dst/"
  done
  retire "$work/m-first-dst"
  retire "$work/s-first-dst"
fi
mfiles=$(( million + chain ))

# The memory pass, untimed: the peak of the program's anonymous memory (bench/peakanon.py), whose
# growth with the pairs the maximum resident set size shows with a few hundred KiB of noise from
# the pages of the program's code.
measure_anon() {  # CASE PREPARE-FUNCTION COMMAND...
  "$2"
  sync
  local kb
  kb=$(python3 "$here/bench/peakanon.py" "${@:3}")
  printf '%s\t%s\t0\t%s\n' "$1" "pelmar-anon" "$kb" >>"$results"
}
if (( ! storedOnly )); then
  echo "memory pass ..." >&2
  for r in 1 2 3; do
    measure_anon base none "$cli" run "$work/base.pel" /backup --yes
    measure_anon first-small fresh_first "$cli" run "$work/first.pel" /backup --yes
    measure_anon unchanged warm_small "$cli" run "$work/unchanged.pel" /backup --yes
    measure_anon sync warm_small "$cli" run "$work/sync.pel" /sync --yes
    measure_anon sync-first fresh_syncfirst "$cli" run "$work/syncfirst.pel" /sync --yes
  done
  if (( ! noMillion )); then
    measure_anon m-unchanged warm_million "$cli" run "$work/m-unchanged.pel" /backup --yes
    measure_anon m-sync warm_million "$cli" run "$work/m-sync.pel" /sync --yes
    measure_anon m-first fresh_mfirst "$cli" run "$work/m-first.pel" /backup --yes
    retire "$work/m-first-dst"
  fi
fi

echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
python3 - "$results" "$small" "$first" "$large" "$mfiles" <<'PY'
import statistics, sys
path, small, first, large, mfiles = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
data = {}
for line in open(path):
    case, tool, secs, rss, *cpu = line.rstrip("\n").split("\t")
    data.setdefault((case, tool), []).append((float(secs), int(rss), float(cpu[0]) if cpu else 0.0))
def med(case, tool, i=0):
    return statistics.median(v[i] for v in data[(case, tool)])
stored = [(f"first-{size}-{kind}", "ref", 1.3, f"first backup of {what}, {label}")
          for size, what in (("small", f"{first} small files"), ("large", f"{large} large files"))
          for kind, label in (("zlib", "compressed, against tar and gzip -1"),
                              ("aes", "encrypted, against tar and openssl enc"),
                              ("both", "both, against tar, gzip -1 and openssl enc"))]
rows = [("unchanged", "rsync", 0.45, f"{small} files, nothing to do"),
        ("sync", "rsync", 0.45, f"{small} files, synchronisation with its snapshot, nothing to do"),
        ("first-small", "cp+sync", 0.9, f"first backup of {first} small files, against cp -a + sync"),
        ("first-small", "cp", None, f"first backup of {first} small files, against cp -a"),
        ("first-small", "rsync", None, f"first backup of {first} small files, against rsync -a"),
        ("sync-first", "pelmar-search", None, f"first synchronisation of {first} files, snapshot from the search's draft, against searching again"),
        ("first-large", "cp+sync", 1.0, f"first backup of {large} large files, against cp -a + sync"),
        ("first-large", "cp", None, f"first backup of {large} large files, against cp -a"),
        ("m-unchanged", "rsync", 0.45, f"{mfiles} files, nothing to do"),
        ("m-sync", "rsync", 0.45, f"{mfiles} files, synchronisation with its snapshot, nothing to do"),
        ("s-first", "cp+sync", 0.9, f"first backup of {small} files, against cp -a + sync"),
        ("m-first", "cp+sync", 0.9, f"first backup of {mfiles} files, against cp -a + sync"),
        ("m-first", "cp", None, f"first backup of {mfiles} files, against cp -a"),
        ("m-first", "rsync", None, f"first backup of {mfiles} files, against rsync -a")]
print("| case | pelmar s | reference | reference s | ratio | target | pelmar peak RSS MiB | reference peak RSS MiB |")
print("|---|---|---|---|---|---|---|---|")
for case, ref, target, text in rows + stored:
    if (case, "pelmar") not in data or (case, ref) not in data:
        continue
    p, q = med(case, "pelmar"), med(case, ref)
    print(f"| {text} | {p:.2f} | {ref} | {q:.2f} | {p / q:.2f} | {'≤ %.2f' % target if target else '-'} | "
          f"{med(case, 'pelmar', 1) / 1024:.1f} | {med(case, ref, 1) / 1024:.1f} |")
print()
def spread(case, tool):
    times = [v[0] for v in data[(case, tool)]]
    return f"{min(times):.2f} to {max(times):.2f} s over {len(times)} runs"
for case, ref in (("unchanged", "rsync"), ("sync", "rsync")):
    if (case, "pelmar") in data:
        ratios = sorted(p[0] / q[0] for p, q in zip(data[(case, "pelmar")], data[(case, ref)]))
        print(f"{case}: pelmar {spread(case, 'pelmar')}, {ref} {spread(case, ref)}; "
              f"ratio per round {ratios[0]:.2f} to {ratios[-1]:.2f}")
# Growth from the --small tree (the --first tree too for the first backup) to the scale tree
# (linear would be mfiles / n).
for big, smallCase, n in (("m-unchanged", "unchanged", small), ("m-sync", "sync", small),
                          ("m-first", "first-small", first), ("m-first", "s-first", small)):
    if (big, "pelmar") in data and (smallCase, "pelmar") in data:
        print(f"{big}: {med(big, 'pelmar'):.2f} s for {mfiles} files, {med(smallCase, 'pelmar'):.2f} s for {n} ({smallCase}): "
              f"{med(big, 'pelmar') / med(smallCase, 'pelmar'):.1f} times the time for {mfiles / n:.1f} times the files")
# Per file, the first backups' wall time and processor time (user and system, all threads and
# children): a processor time that grows with the files points at work, a wall time alone at waiting.
for tool in ("pelmar", "cp+sync"):
    cases = [(case, n) for case, n in (("first-small", first), ("s-first", small), ("m-first", mfiles))
             if (case, tool) in data]
    if len(cases) > 1:
        print(f"first backups per file ({tool}): " + "; ".join(
            f"{n} files wall {med(case, tool, 0) / n * 1e6:.1f} µs, processor time {med(case, tool, 2) / n * 1e6:.1f} µs"
            for case, n in cases))
for size in ("small", "large"):
    if (f"first-{size}-plain", "pelmar") in data:
        plain = med(f"first-{size}-plain", "pelmar")
        for kind in ("zlib", "aes", "both"):
            p = med(f"first-{size}-{kind}", "pelmar")
            print(f"first-{size}-{kind} against the same backup stored plain: {p:.2f} s vs {plain:.2f} s, ratio {p / plain:.2f}")
if ("base", "pelmar") not in data:
    sys.exit(0)
base = med("base", "pelmar", 1)
for case, tool, n in (("first-small", "pelmar", first), ("unchanged", "pelmar", small), ("sync", "pelmar", small),
                      ("sync-first", "pelmar", first), ("sync-first", "pelmar-search", first),
                      ("m-unchanged", "pelmar", mfiles), ("m-sync", "pelmar", mfiles), ("m-first", "pelmar", mfiles)):
    if (case, tool) not in data:
        continue
    per = (med(case, tool, 1) - base) * 1024 / n
    anon = ""
    if tool == "pelmar" and (case, "pelmar-anon") in data and ("base", "pelmar-anon") in data:
        anonBase = med("base", "pelmar-anon", 1)
        anon = (f"; anonymous memory {(med(case, 'pelmar-anon', 1) - anonBase) * 1024 / n:.0f} bytes per pair "
                f"above its base ({anonBase / 1024:.1f} MiB)")
    print(f"peak memory above the program's base ({base / 1024:.1f} MiB), {case} ({tool}): "
          f"{per:.0f} bytes per file pair (target ≤ 120){anon}")
PY
