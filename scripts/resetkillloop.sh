#!/usr/bin/env bash
# Plays tosses without a window (tools/tossdriver.cpp), resetting the
# statistics after every few tosses, and kills the player with SIGKILL at a
# random moment, rounds times (default 200), in a scratch settings folder
# (a pause of 10 ms after each toss keeps the resets under the 99 a second
# that the set-aside names allow). The driver pauses 3 ms after each file
# step of a reset, as a slow disk would, so that many kills land inside one.
# After each kill a start (the driver's --load-only) must find the reset
# either not begun or done: the history holds as many lines as the settings
# count tosses, or one more (appended, not yet saved). No toss reported kept
# may be missing from the history files, the current one and those set aside.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${rounds:-200}
every=${every:-1}
pause=${pause:-10}
cmake --build build --target virolo_tossdriver > /dev/null
driver=build/tools/virolo_tossdriver

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
folder="$home/Kasto Interactives"
history="$folder/Virolo v2 tosses.csv"
marker="$folder/Virolo v2 reset.ini"
line='^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z,(Pile|Face),(Pile|Face),[01]$'

lines_in() { [ -f "$1" ] && grep -aEc "$line" "$1" || echo 0; }
all_lines() { cat "$folder"/Virolo\ v2\ tosses*.csv 2> /dev/null | grep -aEc "$line" || echo 0; }
fail() { echo "FAIL after round $round: $*" >&2; exit 1; }

reported=0 resets=0 cut_short=0
for round in $(seq "$rounds"); do
    XDG_CONFIG_HOME="$home" "$driver" --reset-every "$every" --pause-ms "$pause" --reset-step-pause-ms 3 > "$home/out" 2> "$home/err" &
    pid=$!
    sleep "$(awk -v seed="$RANDOM$round" 'BEGIN { srand(seed); printf "%.3f", 0.01 + rand() * 0.25 }')"
    kill -KILL "$pid"
    wait "$pid" 2> /dev/null || true
    [ -s "$home/err" ] && fail "the driver reported: $(cat "$home/err")"
    reported=$((reported + $(grep -c '^kept' "$home/out" || true)))
    resets=$((resets + $(grep -c '^reset' "$home/out" || true)))
    [ -e "$marker" ] && cut_short=$((cut_short + 1))

    total=$(XDG_CONFIG_HOME="$home" "$driver" --load-only 2> "$home/err" | sed -n 's/^total //p')
    [ -s "$home/err" ] && fail "the start reported: $(cat "$home/err")"
    [ -e "$marker" ] && fail "the start left the reset's marker"
    kept=$(lines_in "$history")
    ahead=$((kept - total))
    [ "$ahead" -ge 0 ] && [ "$ahead" -le 1 ] || fail "the settings count $total tosses, the history holds $kept"
    [ "$(all_lines)" -ge "$reported" ] || fail "$reported tosses reported kept, the histories hold $(all_lines)"
done

echo "reset kill loop: $rounds kills, $reported tosses reported kept, $resets resets reported done," \
     "$cut_short kills landed inside a reset (its marker on disk)"
echo "  every start found the reset not begun or done: the counts matched the history (or one line fewer);" \
     "no toss reported kept was missing from the histories ($(all_lines) lines in" \
     "$(ls "$folder"/Virolo\ v2\ tosses*.csv | wc -l) files)"
