#!/bin/sh
# Measures 'vanto batch' over a collection of simulated records, beside 'cat'
# of the same files (the floor of reading them), and the start of one
# 'vanto check' beside one 'cat' of the example record.
#
#   tools/bench_batch.sh [BUILD] [COUNT] [JOBS...]
#     BUILD  an optimised build directory (default build, built here when it has no
#            vanto yet); its apps/vanto and vanto-draw are run. A Debug build
#            analyses about a sixth as fast.
#     COUNT  records to simulate (default 10000), once, into BUILD/bench-batch/COUNT
#     JOBS   the thread counts to run with (default: 1 2 4 8 and all processors)
#
# Prints records per second, the speed-up over -j 1 and its share of the
# threads, the peak memory (/usr/bin/time -v), the time of each run against
# the 'cat' floor, and the start-up times. Other work on the machine slows
# the runs with more threads: look at the load printed first.
set -eu

build=${1:-build}
count=${2:-10000}
shift $(($# > 2 ? 2 : $#))
cores=$(nproc)
jobs=${*:-"1 2 4 8 $cores"}
vanto=$build/apps/vanto
draw=$build/apps/vanto-draw
example=$(dirname "$0")/../data/1.VDF
if [ ! -x "$vanto" ]; then
    cmake -S "$(dirname "$0")/.." -B "$build" -G Ninja > /dev/null
    cmake --build "$build" -j8 --target vanto vanto-draw > /dev/null
fi
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }

records=$build/bench-batch/$count
if [ ! -f "$records/.complete" ]; then
    rm -rf "$records"
    mkdir -p "$records"
    # Mixed shifts, 6 to 12 weeks, a third without a work effect: a clinic's collection.
    "$vanto" simulate -o "$records" --seed 22 --count "$count" --pattern mixed --weeks 6-12 \
        --effect 0-20 --no-effect-share 0.3 --no-labels > /dev/null
    touch "$records/.complete"
fi
bytes=$(du -sb "$records" | cut -f1)
echo "$count records, $((bytes / 1024 / 1024)) MB, $cores processors, load $(cut -d' ' -f1-3 /proc/loadavg)"

# Seconds of wall time of a command, its output thrown away.
seconds() {
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

# Warm the page cache, so that both sides read from memory.
find "$records" -name '*.VDF' -exec cat {} + > /dev/null
floor=$(seconds sh -c "find '$records' -name '*.VDF' -exec cat {} +")
echo "cat of every record: $floor s"
echo
printf '%-6s %10s %12s %10s %10s %12s %10s\n' jobs seconds records/s speed-up "per job" "peak MB" "x cat"
single=
for j in $jobs; do
    report=$build/bench-batch/time-$j.txt
    start=$(date +%s.%N)
    /usr/bin/time -v -o "$report" "$vanto" batch "$records" -j "$j" > "$build/bench-batch/out-$j.tsv" || [ $? -eq 2 ]
    end=$(date +%s.%N)
    wall=$(echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }')
    peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$report")
    single=${single:-$wall}
    echo "$j $wall $count $single $peak $floor" | awk '{
        rate = $3 / $2; speedup = $4 / $2
        printf "%-6d %10.3f %12.0f %10.2f %10.2f %12s %10.1f\n", $1, $2, rate, speedup, speedup / $1, $5, $2 / $6 }'
    if ! cmp -s "$build/bench-batch/out-$j.tsv" "$build/bench-batch/out-1.tsv" 2> /dev/null; then
        [ "$j" = 1 ] || echo "  the output of -j $j differs from -j 1" >&2
    fi
done
awk -F'\t' '{ sub(/\r$/, "") } NR > 1 && $NF != "" { failed++ } END { printf "\n%d of %d records failed to analyse\n", failed, NR - 1 }' \
    "$build/bench-batch/out-1.tsv" 2> /dev/null || true

# Start-up: many runs of each, the time of one.
runs=500
each() {
    start=$(date +%s.%N)
    i=0
    while [ $i -lt $runs ]; do
        "$@" > /dev/null 2>&1 || true
        i=$((i + 1))
    done
    end=$(date +%s.%N)
    echo "$start $end $runs" | awk '{ printf "%.2f", ($2 - $1) / $3 * 1000 }'
}
echo
echo "one run of each, over $runs runs (ms):"
cat_ms=$(each cat "$example")
check_ms=$(each "$vanto" check "$example")
help_ms=$(each "$vanto" help check)
printf '  cat 1.VDF              %6s\n' "$cat_ms"
printf '  vanto check 1.VDF      %6s  (%s x cat)\n' "$check_ms" "$(echo "$check_ms $cat_ms" | awk '{ printf "%.1f", $1 / $2 }')"
printf '  vanto help check       %6s\n' "$help_ms"
if [ -x "$draw" ]; then
    draw_ms=$(each "$draw" check "$example")
    printf '  vanto-draw check 1.VDF %6s  (the program with the drawing libraries)\n' "$draw_ms"
fi
echo "  libraries loaded: vanto $(ldd "$vanto" | wc -l), vanto-draw $( [ -x "$draw" ] && ldd "$draw" | wc -l || echo -)"
