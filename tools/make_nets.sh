#!/bin/sh
# Makes the delivered neural-net files data/nn1rwr.stm (the neural input
# configuration), data/nn1rwr.def and data/nn1wrw.def (the nets for
# rest-work-rest and work-rest-work complexes) by a reproducible method, and
# checks them on diaries they were not trained on, beside the discriminant.
#
#   tools/make_nets.sh [VANTO]      (VANTO: the built tool, default build/apps/vanto)
#
# 1. The inputs. For each complex kind, nine inputs: the average over each of
#    the three periods (all its days, as an end-relative item of day 1 to the
#    period's end) of the daily maximum, of the daily mean and of the daily
#    minimum, each less the baseline. The baseline is the rest level: for RWR
#    complexes (avg(pre)+avg(post))/2, the mean of the two rest periods (type
#    1); for WRW complexes avg(cntr), the mean of the rest period (type 2). So
#    a work effect shows as negative work-period inputs, whatever the lengths.
# 2. The training diaries: 'vanto nn-train --simulate 400' with seed 1001, the
#    diaries the discriminant file is fitted on (see tools/make_discriminant.sh:
#    mixed shifts, 6 to 12 weeks, 30% without work effect, the others a mean
#    work-rest difference of 0-30 l/min); each complex's target is its true
#    group from the noise-free PEF (work-rest difference below 3 l/min group 1
#    no, below 6 group 2 possible, below 12 group 3 probable, else 4 definite).
# 3. The nets: 9 inputs, 6 hidden tanh neurons, one logistic output scaled to
#    1..4, 300 epochs of online back-propagation with momentum, seed 1001.
# 4. The check: diaries from seed 2002 (never trained on), 100 for each mean
#    work-rest difference, mixed shifts: the mean work effect index and the
#    share above 2.5, by net and by the discriminant file data/da1.vda.
#
# Everything is deterministic: the same tool gives the same files.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
vanto=${1:-$repo/build/apps/vanto}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The repository's decision.dtf and range.dta, whatever the user's installation holds.
run() { "$vanto" --installed "$repo/data" "$@"; }

# The configuration list: header (tag 152, count, capacity 54, growth 5), the
# baseline item (tag 151: kind 0, key -2, left = RWR type, top, right = WRW
# type, bottom, area, shaded, number -2), then the input items in key order
# (tag 150: kind 1, list line, complex type, key, first and last input,
# period, measure, first day, last day -1 (to the period's end), end offset 0,
# sequence, N).
python3 - "$work/nn1rwr.stm" <<'PYTHON'
import struct, sys
items = []
for complex_type in (1, 2):               # 1 RWR, 2 WRW
    for measure in (1, 2, 3):             # maximum, mean, minimum
        for period in (1, 2, 3):
            net_input = (measure - 1) * 3 + period
            key = measure * 10000 + net_input * 100 + net_input
            items.append((key, complex_type, net_input, period, measure))
items.sort(key=lambda item: item[0])      # stable: RWR before WRW at equal keys
out = struct.pack('<hhhh', 152, len(items) + 1, 54, 5)
out += struct.pack('<hBihhhhBBh', 151, 0, -2, 1, 0, 2, 0, 0, 0, -2)
for line, (key, complex_type, net_input, period, measure) in enumerate(items, start=1):
    out += struct.pack('<hBhhihhhhhhhhh', 150, 1, line, complex_type, key, net_input, net_input,
                       period, measure, 1, -1, 0, line, 1)
open(sys.argv[1], 'wb').write(out)
PYTHON

for kind in rwr wrw; do
    run nn-train --simulate 400 --seed 1001 --kind "$kind" --config "$work/nn1rwr.stm" -o "$work/nn1$kind.def"
done
cp "$work/nn1rwr.stm" "$repo/data/nn1rwr.stm"
cp "$work/nn1rwr.def" "$repo/data/nn1rwr.def"
cp "$work/nn1wrw.def" "$repo/data/nn1wrw.def"

summary() {
    awk -v effect="$1" -v method="$2" '{ sum += $2; n++; if ($2 > 2.5) above++ }
        END { printf "  %2d l/min, %-12s mean index %.2f, above 2.5 in %3d of %d\n", effect, method, sum / n, above, n }'
}
echo "check on diaries of seed 2002 (100 per effect size, mixed shifts, 6-12 weeks):"
for effect in 0 10 15 25 50; do
    run simulate -o "$work/check$effect" --seed 2002 --count 100 --effect-lmin "$effect" --pattern mixed \
        --weeks 6-12 --no-labels > /dev/null
    run analyse --brief --method net --config "$repo/data/nn1rwr.stm" "$work/check$effect"/*.VDF | summary "$effect" net
    run analyse --brief --model "$repo/data/da1.vda" "$work/check$effect"/*.VDF | summary "$effect" discriminant
done
echo "example record data/1.VDF:"
run analyse --brief --method net --config "$repo/data/nn1rwr.stm" "$repo/data/1.VDF"
