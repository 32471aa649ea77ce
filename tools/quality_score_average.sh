#!/bin/sh
# The average data-quality score (report section G) of the diaries the
# delivered discriminant file was fitted on: the training diaries of
# tools/make_discriminant.sh, made again with the same seed and options. The
# result is kept as kTrainingAverageQualityScore in src/analysis/DataQuality.h.
#
#   tools/quality_score_average.sh [VANTO]      (VANTO: the built tool, default build/apps/vanto)
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
vanto=${1:-$repo/build/apps/vanto}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$vanto" --installed "$repo/data" "$@"; }

# As tools/make_discriminant.sh makes them (keep the two in step).
run simulate -o "$work/train" --seed 1001 --count 400 --effect-lmin 0-30 --no-effect-share 0.3 \
    --pattern mixed --weeks 6-12 --thresholds 3,6,12 > "$work/train.log"
run analyse "$work"/train/*.VDF 2>/dev/null |
    sed -n 's/^The record scored \([0-9]*\)%$/\1/p' |
    awk '{ sum += $1; n++ } END { if (n == 0) exit 1; printf "%d diaries, average score %.2f%%, kept as %d\n", n, sum / n, int(sum / n + 0.5) }'
