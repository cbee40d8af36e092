#!/usr/bin/env bash
# Installs what is needed, builds Pelmar 6 and runs its main job on a small example: a profile
# made with the console editor backs up a small tree, a file changes, and a second run copies
# only that file. Prints the summary of the log at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Paths relative to the checkout in the compiler cache, so another clone reuses its results.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target pelmar6-cli pelmar6
cli=$PWD/build/pelmar6-cli
"$cli" --version

demo=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-demo-XXXXXX")
export XDG_CONFIG_HOME="$demo/config"   # keep the example's options apart from the user's
mkdir -p "$demo/source/Documents/letters" "$demo/backup"
echo "Dear Anna," >"$demo/source/Documents/letters/anna.txt"
echo "Shopping: bread, milk" >"$demo/source/Documents/list.txt"
head -c 200000 /dev/urandom >"$demo/source/Documents/photo.raw"

profile="$demo/Documents backup.pel"
"$cli" new "$profile"
"$cli" set "$profile" SrcDrive="$demo/source" DestDrive="$demo/backup" DestDirectory=/ \
  TouchSrc=false TouchDest=true ShowPreview=false FileName="$demo/Pelmar Log.txt"
"$cli" add "$profile" SearchDirectories "/Documents/*"
echo "== The profile"
"$cli" show "$profile"

echo "== First run: everything is copied"
"$cli" run "$profile" --yes
sleep 3  # stamps within two seconds count as equal
echo "Yours, Ben" >>"$demo/source/Documents/letters/anna.txt"
echo "== Second run: only the changed letter is copied"
"$cli" run "$profile" --yes

echo "== The backup"
(cd "$demo/backup" && find . -type f | sort)
diff -r "$demo/source/Documents" "$demo/backup" && echo "The backup matches the source."
echo "== Summary of the last run in the log"
iconv -f UTF-16 -t UTF-8 "$demo/Pelmar Log.txt" | tr -d '\r' |
  awk '/^Summary:/{block=""; on=1} on{block=block $0 "\n"} END{printf "%s", block}'
echo "(example files in $demo)"
