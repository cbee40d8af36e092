#!/usr/bin/env bash
# Checks that includes point down the layers only: each folder of src/ may include the folders
# listed for it and nothing else (a folder above it, or a front end). Prints every include that
# breaks the rule and exits 1; exits 0 when there is none.
#
#   scripts/check-layers.sh [SRC_DIR]      (default: the src/ beside this script)
set -u
src="${1:-$(dirname "$0")/../src}"
if [ ! -d "$src" ]; then
  echo "no source folder: $src" >&2
  exit 2
fi

# layer: the folders its files may include
declare -A allowed=(
  [platform]="platform"
  [settings]="settings platform"
  [drives]="drives settings platform"
  [log]="log settings platform"
  [destinations]="destinations log settings platform"
  [engine]="engine destinations drives log settings platform"
  [console]="console engine destinations drives log settings platform"
  [ui]="ui engine destinations drives log settings platform"
)

status=0
for layer in "${!allowed[@]}"; do
  [ -d "$src/$layer" ] || continue
  pattern="^(${allowed[$layer]// /|})/"
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    target="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"${rest#*:}")"
    # Only includes of the project's own folders count (a name with a folder part).
    case "$target" in */*) ;; *) continue ;; esac
    top="${target%%/*}"
    [ -d "$src/$top" ] || continue
    if ! grep -Eq "$pattern" <<<"$target"; then
      echo "${file#"$src"/}:$line: $layer includes $target"
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src/$layer" --include='*.h' --include='*.cpp')
done
exit $status
