#!/bin/sh
# Pictures of the log viewer, the log's e-mail and printer dialogs and a printout of a log,
# drawn under Xvfb at scale 1 and 2: OUT/scale1/*.png, OUT/scale2/*.png and the printout's
# pages as PNG (pdftoppm). Needs a built ui_tests (ninja -C build ui_tests).
#   scripts/log_screenshots.sh [BUILD_DIR] [OUT_DIR]
set -eu
build=${1:-build}
out=${2:-$build/screenshots/log}
for scale in 1 2; do
  dir="$out/scale$scale"
  rm -rf "$dir"
  mkdir -p "$dir"
  PELMAR_SCREENSHOTS="$dir" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale LANG=C.UTF-8 TZ=UTC \
    xvfb-run -a -s "-screen 0 1600x1200x24" \
    "$build/tests/ui_tests" --gtest_filter='*Screenshot*:*Printout*'
  if [ -f "$dir/printout.pdf" ]; then
    pdftoppm -r 60 -png "$dir/printout.pdf" "$dir/printout"
  fi
done
ls -l "$out"/scale1 "$out"/scale2
