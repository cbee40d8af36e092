#!/usr/bin/env bash
# Installs what is needed, builds Pelmar 6 and runs its main job on a small example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
cli=$PWD/build/pelmar6-cli

"$cli" --version
