#!/usr/bin/env bash
# Makes the screenshots of docs/manual/images from the real programs, offscreen:
# the windows through build/tools/manual_screenshots, the plot views and the
# report page through vanto render / vanto report.
#   tools/make-manual-screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
images=docs/manual/images
mkdir -p "$images"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --build "$build" --target manual_screenshots vanto
export QT_QPA_PLATFORM=offscreen
"$build"/manual_screenshots "$images" data
vanto=("$build"/apps/vanto --installed data)
"${vanto[@]}" render data/1.VDF --view solar --size 1000x600 -o "$images/view-solar.png"
# The report's first page is enough for the manual.
"${vanto[@]}" report data/1.VDF -o "$scratch/report.png"
cp "$scratch/report-1.png" "$images/report.png"
ls -l "$images"
