#!/bin/sh
# Makes the discriminant-analysis file data/da1.vda (and the measurement file
# data/dac.vda that names its measures) by a reproducible method, and checks
# it on diaries it was not fitted on.
#
#   tools/make_discriminant.sh [VANTO]      (VANTO: the built tool, default build/apps/vanto)
#
# 1. The measures. A respiratory physician judges a work-rest complex by how
#    much lower PEF is on its work days than on its rest days, and by the
#    diurnal swing within each. The formulas below (kind 0 work-rest-work, 1
#    rest-work-rest; the words after the formula are labels the language
#    ignores) give, work days over rest days: the mean of the daily means,
#    of the daily minima, of the daily maxima, and the lowest daily mean; and
#    the mean daily minimum over the mean daily maximum within the work days
#    and within the rest days (1 - relative diurnal amplitude). Ratios rather
#    than differences in l/min, so that a 10% fall means the same for a
#    patient blowing 300 l/min as for one blowing 600.
# 2. The training diaries: 'vanto simulate' with seed 1001, 400 diaries of 6
#    to 12 weeks, a clinic's mix of shift patterns, 30% without work effect
#    and the others with a fall of 0-30% on the fifth work day. Each complex
#    is labelled with its true group from the noise-free PEF (see
#    'vanto help simulate': work-day fall minus rest-day fall below 2.5% is
#    group 1, below 5% group 2, below 8% group 3, else group 4).
# 3. The fit: 'vanto da-fit', linear discriminant analysis with pooled
#    covariance and equal priors, separately for WRW and RWR complexes.
# 4. The check: diaries from seed 2002 for each effect size, the mean work
#    effect index and the share above 2.5.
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
    '1	a c means mean b means mean / RWR:work_over_rest:mean_of_daily_means' \
    '1	a c mins mean b mins mean / RWR:work_over_rest:mean_of_daily_minima' \
    '1	a c maxs mean b maxs mean / RWR:work_over_rest:mean_of_daily_maxima' \
    '1	a c means min b means min / RWR:work_over_rest:lowest_daily_mean' \
    '1	b maxs mean b mins mean / RWR:work:mean_minimum_over_mean_maximum' \
    '1	a c maxs mean a c mins mean / RWR:rest:mean_minimum_over_mean_maximum' \
    '0	b means mean a c means mean / WRW:work_over_rest:mean_of_daily_means' \
    '0	b mins mean a c mins mean / WRW:work_over_rest:mean_of_daily_minima' \
    '0	b maxs mean a c maxs mean / WRW:work_over_rest:mean_of_daily_maxima' \
    '0	b means min a c means min / WRW:work_over_rest:lowest_daily_mean' \
    '0	a c maxs mean a c mins mean / WRW:work:mean_minimum_over_mean_maximum' \
    '0	b maxs mean b mins mean / WRW:rest:mean_minimum_over_mean_maximum' \
    > "$work/dac.vda"

run simulate -o "$work/train" --seed 1001 --count 400 --effect 0-30 --no-effect-share 0.3 \
    --pattern mixed --weeks 6-12 > "$work/train.log"
run da-fit "$work"/train/*.VDF --formulas "$work/dac.vda" -o "$work/da1.vda"
cp "$work/dac.vda" "$repo/data/dac.vda"
cp "$work/da1.vda" "$repo/data/da1.vda"

echo "check on diaries of seed 2002 (100 per effect size, mixed shifts, 6-12 weeks):"
for effect in 0 5 10 15 20 30; do
    run simulate -o "$work/check$effect" --seed 2002 --count 100 --effect "$effect" --pattern mixed \
        --weeks 6-12 --no-labels > /dev/null
    run analyse --brief --model "$repo/data/da1.vda" "$work/check$effect"/*.VDF |
        awk -v effect="$effect" '{ sum += $2; n++; if ($2 > 2.5) above++ }
            END { printf "  effect %2d%%: mean index %.2f, above 2.5 in %d of %d\n", effect, sum / n, above, n }'
done
echo "example record data/1.VDF:"
run analyse --brief --model "$repo/data/da1.vda" "$repo/data/1.VDF"
