#!/usr/bin/env bash
# Prints the game's figures: start-up and memory against a bare Qt window,
# the graph slide, the toss click (median, 99th percentile, worst, and where
# the time goes), the memory each toss leaves, the core and lookup speeds,
# the cost of keeping each toss, downloads against hostile servers, the
# law-of-large-numbers window with live charts, and the classroom with 200
# and 500 scripted pupils.
# Runs itself under Xvfb; rounds=N sets how many starts are measured.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${rounds:-31}

if [ -z "${BENCH_UNDER_X:-}" ]; then
    scripts/setup.sh > /dev/null
    cmake --build build --target bench_core bench_keep bench_lab bench_labhistory bench_labwindow bench_gui \
        bench_bare bench_download bench_classroom > /dev/null
    XDG_CONFIG_HOME=$(mktemp -d)
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_CONFIG_HOME XDG_RUNTIME_DIR BENCH_UNDER_X=1 rounds
    xvfb-run -a -s "-screen 0 1280x1024x24" "$0"
    rm -rf "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    build/bench/bench_core
    build/bench/bench_keep
    build/bench/bench_lab
    build/bench/bench_labhistory
    build/bench/bench_download
    exit 0
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The game and the bare window start in turn, so that both meet the same
# load on the machine; each pair gives one difference.
log=$(mktemp)
for _ in $(seq "$rounds"); do
    for program in "build/bench/bench_gui startup" build/bench/bench_bare; do
        BENCH_T0_NS=$(date +%s%N) $program >> "$log"
    done
done
column() { awk -v label="$1" -v field="$2" '$1 == label { print $field }' "$log"; }
game_ms=$(column virolo 2 | median)
bare_ms=$(column bare 2 | median)
game_kib=$(column virolo 3 | median)
bare_kib=$(column bare 3 | median)
diff_ms=$(paste <(column virolo 2) <(column bare 2) | awk '{ print $1 - $2 }' | median)
diff_kib=$(paste <(column virolo 3) <(column bare 3) | awk '{ print $1 - $2 }' | median)
rm -f "$log"
awk -v g="$game_ms" -v b="$bare_ms" -v d="$diff_ms" -v n="$rounds" 'BEGIN {
    printf "start-up to main window on screen: %.1f ms, bare Qt window %.1f ms, ratio %.2f, paired difference %+.1f ms (target: ratio 1.0 at most; medians of %d starts each, interleaved)\n", g, b, g / b, d, n }'
awk -v g="$game_kib" -v b="$bare_kib" -v d="$diff_kib" 'BEGIN {
    printf "resident memory then: %d KiB, bare Qt window %d KiB, ratio %.2f, paired difference %+d KiB (target: ratio 1.0 at most)\n", g, b, g / b, d }'
build/bench/bench_gui slide
build/bench/bench_gui toss
build/bench/bench_gui tossmemory
build/bench/bench_labwindow

# The classroom at full pace: the teacher's window on the projector, its
# class's file on this disk, and scripted pupils on loopback in a process of
# their own, each tossing 4 times a second for 15 s.
classroom() { # pupils
    local log url="" teacher
    log=$(mktemp)
    build/bench/bench_classroom teacher > "$log" &
    teacher=$!
    for _ in $(seq 300); do
        url=$(head -1 "$log")
        [ -n "$url" ] && break
        sleep 0.1
    done
    build/bench/bench_classroom pupils "$url" "$1" 4 15
    wait "$teacher"
    tail -n +2 "$log"
    rm -f "$log"
}
classroom 200
classroom 500
