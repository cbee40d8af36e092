#!/usr/bin/env bash
# Compares `pelmar6-cli run` to an FTP server with `curl` uploading the same files, against
# pyftpdlib on 127.0.0.1 (a port the system picks), on a generated tree of small files:
#   - the first backup into an empty server directory   vs one curl that uploads every file
#     (one connection, directories made by curl)
#   - an unchanged second run (nothing to do)           vs the same curl uploads
# Each case runs --runs times (default 3), alternating the two tools; the table gives the
# medians and their ratio. Options: --files N (default 2000), --dirs N (default 20),
# --runs N, --build DIR (default build-bench, Release; any build with pelmar6-cli will do),
# --work DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
files=2000 dirs=20 runs=3 build="$here/build-bench" work=$(mktemp -d)
while [ $# -gt 0 ]; do
  case $1 in
    --files) files=$2; shift 2 ;;
    --dirs) dirs=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) echo "bench/ftp.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
command -v curl >/dev/null || { echo "bench/ftp.sh: curl missing (scripts/setup.sh installs it)" >&2; exit 2; }
/usr/bin/python3 -c "import pyftpdlib" || { echo "bench/ftp.sh: python3-pyftpdlib missing" >&2; exit 2; }
if [ ! -x "$build/pelmar6-cli" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  ninja -C "$build" -j2 pelmar6-cli >/dev/null
fi
cli="$build/pelmar6-cli"
mkdir -p "$work/root" "$work/src"
server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

python3 "$here/bench/smalltree.py" "$work/src" "$files" "$dirs"

/usr/bin/python3 -c '
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.CRITICAL)
a = DummyAuthorizer(); a.add_user("bench", "bench", sys.argv[1], perm="elradfmwMT")
FTPHandler.authorizer = a
s = FTPServer(("127.0.0.1", 0), FTPHandler)
print(s.socket.getsockname()[1], flush=True)
s.serve_forever()' "$work/root" >"$work/port.txt" 2>/dev/null &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port.txt" ] && break; sleep 0.1; done
port=$(head -1 "$work/port.txt")

profile="$work/ftp.pel"
"$cli" new "$profile" >/dev/null
"$cli" set "$profile" "SrcDrive=$work/src" "DestType=2" "DestServer=127.0.0.1" "FtpPort=$port" \
  "FtpPassive=true" "DestUserName=bench" "DestPassword=bench" "DestDirectory=/pelmar/" \
  "TouchSrc=false" "TouchDest=true" "ShowPreview=false" "ShowSummary=0" >/dev/null
"$cli" remove "$profile" SearchDirectories "/*" >/dev/null 2>&1 || true
"$cli" add "$profile" SearchDirectories "/*" >/dev/null

# One curl for all files: a config file of upload-file/url pairs keeps one connection.
(cd "$work/src" && find . -type f | sort | while read -r f; do
  printf 'upload-file = "%s"\nurl = "ftp://127.0.0.1:%s/curl/%s"\n' "$work/src/${f#./}" "$port" "${f#./}"
done) >"$work/curl.cfg"

results="$work/results.tsv"; : >"$results"
timed() {  # CASE TOOL COMMAND...
  local name=$1 tool=$2; shift 2
  local start end
  start=$(date +%s.%N)
  "$@" >"$work/out.txt" 2>&1 || { echo "bench/ftp.sh: $tool failed in $name" >&2; tail -5 "$work/out.txt" >&2; exit 1; }
  end=$(date +%s.%N)
  printf '%s\t%s\t%s\n' "$name" "$tool" "$(python3 -c "print($end-$start)")" >>"$results"
}
pelmar_run() { "$cli" run "$profile" /backup --yes; }
curl_upload() { curl -s -S --ftp-create-dirs --ftp-pasv -u bench:bench -K "$work/curl.cfg"; }

for r in $(seq "$runs"); do
  rm -rf "$work/root/pelmar" "$work/root/curl" "$profile.ftp" "$profile.lst"
  if [ $((r % 2)) -eq 1 ]; then
    timed first pelmar pelmar_run; timed first curl curl_upload
  else
    timed first curl curl_upload; timed first pelmar pelmar_run
  fi
  timed unchanged pelmar pelmar_run
  timed unchanged curl curl_upload
done
count=$(find "$work/root/pelmar" -type f -name "f*.txt" | wc -l)
[ "$count" -eq "$files" ] || { echo "bench/ftp.sh: the backup holds $count of $files files" >&2; pelmar_run >&2 || true; exit 1; }

python3 - "$results" "$files" <<'PY'
import sys, statistics, collections
rows = collections.defaultdict(list)
for line in open(sys.argv[1]):
    name, tool, secs = line.split("\t")
    rows[(name, tool)].append(float(secs))
print("| case (%s files) | pelmar s | curl uploads s | ratio |" % sys.argv[2])
print("|---|---|---|---|")
for name, label in (("first", "first backup"), ("unchanged", "second run, unchanged")):
    p = statistics.median(rows[(name, "pelmar")]); c = statistics.median(rows[(name, "curl")])
    print("| %s | %.2f | %.2f | %.2f |" % (label, p, c, p / c))
PY
