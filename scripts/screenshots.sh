#!/usr/bin/env bash
# Pictures of the desktop program under a virtual display of 1280x800: the main window in each
# display with a sample profile and a sample batch file, the menus, the tray menu and a message
# dialog, at scale factor 1 and 2. Prints the folder the pictures are in. The tour
# (pelmar6-screenshots) is the program's own main window driven through its commands, with
# sample files in a temporary folder, so the user's options file is not touched.
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-$(mktemp -d /tmp/pelmar-screenshots-XXXXXX)}
tour="$build/pelmar6-screenshots"
if [[ ! -x "$tour" ]]; then
  echo "missing $tour: build the target pelmar6-screenshots first" >&2
  exit 3
fi
for scale in 1 2; do
  mkdir -p "$out/scale$scale"
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 1280x800x24" \
    "$tour" "$out/scale$scale"
done
echo "$out"
