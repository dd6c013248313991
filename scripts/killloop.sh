#!/usr/bin/env bash
# Plays tosses without a window (tools/tossdriver.cpp) and kills the player
# with SIGKILL at a random moment, rounds times (default 200), in a scratch
# settings folder. After each kill it compares the settings file's count and
# the history's lines with the tosses that the driver reported kept:
# the file may hold one toss more than reported (saved, not yet printed),
# never fewer; the history may hold one line more than the file (appended,
# not yet saved), never fewer. Any failure report, backup or bad line fails.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${rounds:-200}
cmake --build build --target virolo_tossdriver > /dev/null
driver=build/tools/virolo_tossdriver

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
folder="$home/Kasto Interactives"
settings="$folder/Virolo v2.ini"
history="$folder/Virolo v2 tosses.csv"

total() { [ -f "$settings" ] && sed -n 's/^TirageTotal=\([0-9]*\)\r$/\1/p' "$settings" || echo 0; }
good_lines() { [ -f "$history" ] && grep -aEc '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z,(Pile|Face),(Pile|Face),[01]$' "$history" || echo 0; }
all_lines() { [ -f "$history" ] && tail -n +2 "$history" | wc -l || echo 0; }
fail() { echo "FAIL after round $round: $*" >&2; exit 1; }

reported=0 saved_unreported=0 history_ahead=0 leftovers_seen=0
for round in $(seq "$rounds"); do
    before_total=$(total)
    before_lines=$(good_lines)
    XDG_CONFIG_HOME="$home" "$driver" > "$home/out" 2> "$home/err" &
    pid=$!
    sleep "$(awk -v seed="$RANDOM$round" 'BEGIN { srand(seed); printf "%.3f", 0.01 + rand() * 0.25 }')"
    kill -KILL "$pid"
    wait "$pid" 2> /dev/null || true

    [ -s "$home/err" ] && fail "the driver reported: $(cat "$home/err")"
    [ -e "$settings.bak" ] && fail "a backup was made: the settings did not load"
    printed=$(grep -c '^kept' "$home/out" || true)
    after_total=$(total)
    after_lines=$(good_lines)
    [ "$after_lines" -eq "$(all_lines)" ] || fail "the history has a bad line"
    file_gain=$((after_total - before_total))
    history_gain=$((after_lines - before_lines))
    [ "$file_gain" -ge "$printed" ] || fail "$printed tosses kept, the file gained $file_gain"
    [ "$file_gain" -le $((printed + 1)) ] || fail "$printed tosses kept, the file gained $file_gain"
    [ "$history_gain" -ge "$file_gain" ] || fail "the file gained $file_gain, the history $history_gain"
    [ "$history_gain" -le $((file_gain + 1)) ] || fail "the file gained $file_gain, the history $history_gain"
    reported=$((reported + printed))
    saved_unreported=$((saved_unreported + file_gain - printed))
    history_ahead=$((history_ahead + history_gain - file_gain))
    leftovers=$(find "$folder" -maxdepth 1 -name 'Virolo v2.ini.*.partial' 2> /dev/null | wc -l)
    leftovers_seen=$((leftovers_seen + leftovers))
done

# One clean run: it loads what the kills left and its save removes any leftover.
XDG_CONFIG_HOME="$home" "$driver" --tosses 1 > /dev/null 2> "$home/err"
[ -s "$home/err" ] && fail "the last run reported: $(cat "$home/err")"
left=$(find "$folder" -maxdepth 1 -name 'Virolo v2.ini.*.partial' | wc -l)

echo "kill -9 loop: $rounds kills, $reported tosses reported kept, settings file $(total) tosses, history $(good_lines) lines"
echo "  saved but killed before reporting: $saved_unreported; history line written but killed before the save: $history_ahead"
echo "  no toss reported kept was lost; no failure, backup or bad history line; save leftovers seen after kills: $leftovers_seen, after the next save: $left"
