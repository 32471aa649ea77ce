#!/bin/sh
# Makes the discriminant-analysis file data/da1.vda (and the measurement file
# data/dac.vda that names its measures) by a reproducible method, and checks
# it on diaries it was not fitted on.
#
#   tools/make_discriminant.sh [VANTO]      (VANTO: the built tool, default build/apps/vanto)
#
# The aim: a record whose work-day PEF runs on average 15 l/min or more below
# its rest-day PEF at the same times, consistently through the record, scores
# above 2.5, and records without a work effect stay at or below 2.5 in at
# least 95 % of cases: the index then agrees with the published ABC cut-off
# (15 l/min/h), which a work-rest difference of that size reaches.
#
# 1. The measures. A respiratory physician judges a work-rest complex by how
#    much lower PEF is on its work days than on its rest days, and by the
#    diurnal swing within each. The formulas below (kind 0 work-rest-work, 1
#    rest-work-rest; the words after the formula are labels the language
#    ignores) give the difference in l/min between the rest and the work runs
#    of the mean daily mean, minimum and maximum, and of the rest mean and
#    the lowest work day; their ratio for the daily means; and the mean daily
#    maximum over the mean daily minimum within the work and within the rest
#    runs. Differences in l/min, since the cut-off is one.
# 2. The training diaries: 'vanto simulate' with seed 1001, 400 diaries of 6
#    to 12 weeks, a clinic's mix of shift patterns, 30% without work effect
#    and the others with a mean work-rest difference of 0-30 l/min (see
#    'vanto help simulate' for what makes the diaries realistic: day-to-day
#    variation of the level, infection weeks, trends, missed readings and
#    days, rounding to 5 or 10). Each complex is labelled with its true group
#    from the noise-free PEF: work-day fall minus rest-day fall below 3 l/min
#    is group 1, below 6 group 2, below 12 group 3, else group 4. (The range
#    of effects and these limits were chosen on diaries of other seeds, 4004
#    and 6006, among 0-30/0-40/0-50 l/min and 2-5-10/3-6-12/2-6-12 l/min, for
#    the most records of 15 l/min above 2.5 with 95 % of those without an
#    effect at or below it.)
# 3. The fit: 'vanto da-fit', linear discriminant analysis with pooled
#    covariance and equal priors, separately for WRW and RWR complexes.
# 4. The check, on diaries from seed 2002 (never fitted on): for each mean
#    work-rest difference, 100 diaries of the mixed shifts, the share whose
#    index is above 2.5 beside the share whose ABC score is positive and the
#    agreement of the two; then, per shift pattern, the share above 2.5
#    without an effect and at 15 l/min.
#
# Everything is deterministic: the same tool gives the same files.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
vanto=${1:-$repo/build/apps/vanto}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The repository's decision.dtf and range.dta, whatever the user's installation holds.
run() { "$vanto" --installed "$repo/data" "$@"; }

printf '%s\r\n' \
    '1	a c means mean b means mean - RWR:work_minus_rest:mean_daily_mean' \
    '1	a c mins mean b mins mean - RWR:work_minus_rest:mean_daily_minimum' \
    '1	a c maxs mean b maxs mean - RWR:work_minus_rest:mean_daily_maximum' \
    '1	a c means mean b means mean / RWR:work_over_rest:mean_daily_mean' \
    '1	a c means mean b means min - RWR:lowest_work_day_minus_rest_mean' \
    '1	b maxs mean b mins mean / RWR:work:mean_minimum_over_mean_maximum' \
    '1	a c maxs mean a c mins mean / RWR:rest:mean_minimum_over_mean_maximum' \
    '0	b means mean a c means mean - WRW:work_minus_rest:mean_daily_mean' \
    '0	b mins mean a c mins mean - WRW:work_minus_rest:mean_daily_minimum' \
    '0	b maxs mean a c maxs mean - WRW:work_minus_rest:mean_daily_maximum' \
    '0	b means mean a c means mean / WRW:work_over_rest:mean_daily_mean' \
    '0	b means mean a c means min - WRW:lowest_work_day_minus_rest_mean' \
    '0	a c maxs mean a c mins mean / WRW:work:mean_minimum_over_mean_maximum' \
    '0	b maxs mean b mins mean / WRW:rest:mean_minimum_over_mean_maximum' \
    > "$work/dac.vda"

run simulate -o "$work/train" --seed 1001 --count 400 --effect-lmin 0-30 --no-effect-share 0.3 \
    --pattern mixed --weeks 6-12 --thresholds 3,6,12 > "$work/train.log"
run da-fit "$work"/train/*.VDF --formulas "$work/dac.vda" -o "$work/da1.vda"
cp "$work/dac.vda" "$repo/data/dac.vda"
cp "$work/da1.vda" "$repo/data/da1.vda"

# Reads the full 'vanto analyse' output of many records: per record the index,
# the ABC score and the time points; prints one line of shares.
summarise() {
    awk -v label="$1" '
        /^work effect index = / { index_ = $5 + 0; n++; if (index_ > 2.5) above++ }
        /^ABC score = / {
            if ($4 == "n/a") { na++; abc = 0 } else { abc = ($4 + 0 >= 15) }
            positive += abc
            agree += ((index_ > 2.5) == abc)
        }
        /^time points significant = / { k = $5 + 0; used = $7 + 0; if (k >= 3 && k >= 0.5 * used) points++ }
        END {
            printf "  %-22s index above 2.5 %3d%%   ABC positive %3d%% (n/a %d)   agree %3d%%   time points %3d%%\n",
                label, 100 * above / n, 100 * positive / n, na, 100 * agree / n, 100 * points / n
        }'
}

echo "check on diaries of seed 2002 (100 per row, 6-12 weeks; mixed: 55% day, 15% afternoon, 10% night, 20% rotating):"
for effect in 0 10 15 25 50; do
    run simulate -o "$work/check$effect" --seed 2002 --count 100 --effect-lmin "$effect" --pattern mixed \
        --weeks 6-12 --no-labels > /dev/null
    run analyse --model "$repo/data/da1.vda" "$work/check$effect"/*.VDF 2> /dev/null |
        summarise "mixed, $effect l/min"
done
for pattern in day afternoon night rotating; do
    for effect in 0 15; do
        run simulate -o "$work/$pattern$effect" --seed 2002 --count 100 --effect-lmin "$effect" \
            --pattern "$pattern" --weeks 6-12 --no-labels > /dev/null
        run analyse --model "$repo/data/da1.vda" "$work/$pattern$effect"/*.VDF 2> /dev/null |
            summarise "$pattern, $effect l/min"
    done
done
echo "example record data/1.VDF:"
run analyse --brief --model "$repo/data/da1.vda" "$repo/data/1.VDF"
