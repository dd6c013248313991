#!/usr/bin/env bash
# An installed copy whose folder the player cannot write, as under /usr:
# the update check and the bug report still work (their files go to the
# player's cache folder), and without an updater beside the game the Update
# offer and the Update command open the product page while the game plays on.
# A loopback server stands in for the maker's, named in the installed
# "Update.cfg" and "Report.cfg". The game runs under Xvfb as the player would
# run it, as another user when this script runs as root (whom permissions do
# not bind), and its messages are answered with the keyboard.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool readelf setpriv; do
    command -v "$tool" > /dev/null || fail "$tool is missing: run scripts/setup.sh"
done

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    chmod -R u+w "$work" 2>/dev/null || true
    [ -n "${KEEP:-}" ] && return; rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/prefix" > /dev/null
app=$work/prefix/lib/virolo
game=$work/prefix/bin/virolo
product_page=$(grep -o 'ProductPage\[\] = "[^"]*"' "$build/engine/product.h" | cut -d'"' -f2)

# The maker's server.
mkdir -p "$work/www"
"$build/tests/loopback_server" "$work/www" "$work/requests.log" 240 > "$work/port" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
sed -i "s|^Url=[^\r]*|Url=http://127.0.0.1:$port/version.txt|" "$app/Update.cfg"
sed -i "s|^Address=[^\r]*|Address=http://127.0.0.1:$port/bug.php|" "$app/Report.cfg"
grep -q "127.0.0.1:$port/version.txt" "$app/Update.cfg" || fail "Update.cfg not edited"
grep -q "127.0.0.1:$port/bug.php" "$app/Report.cfg" || fail "Report.cfg not edited"

# The player: another user when root, else the same user with the folder made read-only.
player_home=$work/player
mkdir -p "$player_home/bin"
# Records the addresses handed to the desktop instead of opening a browser.
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$player_home" > "$player_home/bin/xdg-open"
chmod 755 "$player_home/bin/xdg-open"
if [ "$(id -u)" -eq 0 ]; then
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
    as_player=()
    chmod -R a-w "$app"
fi

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac 3> "$work/display" 2> /dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(cat "$work/display")

# Starts a fresh player (settings with the update check on) and the game.
start_game() {
    local name=$1
    home=$player_home/$name
    mkdir -p "$home/.config/Kasto Interactives"
    printf '%s\r\n' '[Kasto - Virolo v2.0 - Config]' Langue=English StatsAtStart=False UpdateAtStart=True \
        '[Kasto - Virolo v2.0 - Stats]' TirageTotal=0 TirageDeBon=0 TirageDeFace=0 \
        > "$home/.config/Kasto Interactives/Virolo v2.ini"
    [ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$player_home"
    "${as_player[@]}" test -w "$app" && fail "$name: the player can write in $app"
    "${as_player[@]}" env -i PATH="$player_home/bin:/usr/bin:/bin" HOME="$home" LANG=C.UTF-8 \
        DISPLAY="$display" QT_QPA_PLATFORM=xcb "${@:2}" "$game" 2> "$work/$name.err" &
    game_pid=$!
    pids+=("$game_pid")
}

# Waits for a window of that exact title and presses Return in it (Yes is the default).
answer_yes() {
    local window
    window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1) \
        || fail "no window \"$1\" appeared"
    DISPLAY=$display xdotool windowfocus --sync "$window" key Return
}

wait_for_main_window() {
    DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Virolo$' > /dev/null \
        || fail "$1: the main window did not appear"
}

wait_for_file() {
    for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
    fail "$2"
}

# Ends the game as a logout would and checks that it was still running and saved.
end_game() {
    sleep 0.5
    kill -0 "$game_pid" 2>/dev/null || fail "$1: the game ended"
    kill -TERM "$game_pid"
    wait "$game_pid" || fail "$1: the game ended with status $?"
    grep -q '^Langue=English' "$home/.config/Kasto Interactives/Virolo v2.ini" || fail "$1: no settings saved"
}

# 1. A newer version: the check works from the read-only copy; Yes opens the
#    product page, as no updater lies beside the game, and the game goes on.
printf 'Ver=1.0.0;old\r\nVer=9.9.9;new\r\n' > "$work/www/version.txt"
start_game offer
answer_yes Update
wait_for_file "$player_home/opened" "offer: the product page was not opened"
[ "$(cat "$player_home/opened")" = "$product_page" ] || fail "offer: opened $(cat "$player_home/opened")"
wait_for_main_window offer
grep -qx '/version.txt' "$work/requests.log" || fail "offer: the version file was not asked for"
[ -d "$home/.cache/virolo" ] || fail "offer: no ~/.cache/virolo"
[ ! -e "$home/.cache/virolo/ver.tmp" ] && [ ! -e "$app/ver.tmp" ] || fail "offer: ver.tmp left behind"
end_game offer
echo "ok: update offer from a read-only copy opens the product page and the game goes on"

# 2. The same through Help > Update, once the game runs.
rm -f "$player_home/opened"
printf 'Ver=2.0.2\r\n' > "$work/www/version.txt"
start_game command
wait_for_main_window command
window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Virolo$' | head -1)
DISPLAY=$display xdotool windowfocus --sync "$window" key alt+h
sleep 0.3
DISPLAY=$display xdotool key u
wait_for_file "$player_home/opened" "command: the product page was not opened"
[ "$(cat "$player_home/opened")" = "$product_page" ] || fail "command: opened $(cat "$player_home/opened")"
end_game command
echo "ok: Help > Update without an updater opens the product page and the game goes on"

# 3. A version file that is not one: the failure's bug report is sent, and its
#    answer kept in $XDG_CACHE_HOME/virolo.
printf '<html>\r\n' > "$work/www/version.txt"
printf 'merci' > "$work/www/bug.php"
start_game report XDG_CACHE_HOME="$player_home/report/cache"
answer_yes 'Error \[BUG\]'
wait_for_file "$player_home/report/cache/virolo/erreur.txt" "report: no answer kept"
[ "$(cat "$player_home/report/cache/virolo/erreur.txt")" = merci ] || fail "report: wrong answer kept"
grep -q '^/bug.php?acces=' "$work/requests.log" || fail "report: the server got no report"
wait_for_main_window report
end_game report
echo "ok: bug report from a read-only copy, answer in \$XDG_CACHE_HOME/virolo"

# 4. Without its network module the game tells the player once and plays on.
rm "$app/libvirolo_network.so" 2>/dev/null || { chmod u+w "$app" && rm "$app/libvirolo_network.so" && chmod a-w "$app"; }
: > "$work/requests.log"
start_game no-module
answer_yes Network
wait_for_main_window no-module
[ ! -s "$work/requests.log" ] || fail "no-module: a request was made"
end_game no-module
grep -q 'libvirolo_network.so' "$work/no-module.err" || fail "no-module: the reason was not printed"
echo "ok: without the network module the player is told once and the game goes on"
