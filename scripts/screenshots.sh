#!/usr/bin/env bash
# Saves pictures of every window, in French and English, at normal and double
# scale, and of the main window and the statistics in the other languages,
# into docs/screenshots/, with five-digit counts, framed by a window
# manager that follows the frames the windows ask for (metacity; openbox, for
# one, adds minimize and maximize buttons of its own). Needs Xvfb and the
# window manager (installed if missing); VIROLO_WM=openbox shows openbox's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
wm=${VIROLO_WM:-metacity}
scripts/ensure-packages.sh xvfb xauth "$wm"
cmake --build build --target virolo_screenshots

out=docs/screenshots
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

shoot() { # language prefix scale locale [pictures]
    mkdir -p "$home/Kasto Interactives"
    printf '[Kasto - Virolo v2.0 - Config]\r\nLangue=%s\r\nStatsAtStart=False\r\nUpdateAtStart=False\r\n[Kasto - Virolo v2.0 - Stats]\r\nTirageTotal=32767\r\nTirageDeBon=16389\r\nTirageDeFace=16412\r\n' \
        "$1" > "$home/Kasto Interactives/Virolo v2.ini"
    LANG="$4" LC_ALL="$4" XDG_CONFIG_HOME="$home" QT_SCALE_FACTOR="$3" \
        xvfb-run -a -s "-screen 0 ${screen:-2560x1600}x24" bash -c '
            "$2" >/dev/null 2>&1 & wm=$!
            sleep 2
            build/tools/virolo_screenshots "$0" "$1" "$3"; status=$?
            kill $wm
            exit $status' "$out" "$2" "$wm" "${5:-}"
}

shoot Francais fr 1 fr_FR.UTF-8
shoot English en 1 en_GB.UTF-8
shoot Francais fr-2x 2 fr_FR.UTF-8
shoot English en-2x 2 en_GB.UTF-8
# The other languages: the main window and the statistics, where their
# captions are the longest, on a classroom projector's screen.
for language in Deutsch:de:de_DE Espanol:es:es_ES Italiano:it:it_IT Portugues:pt:pt_BR; do
    IFS=: read -r name prefix locale <<< "$language"
    screen=1280x800 shoot "$name" "$prefix" 1 "$locale.UTF-8" main,statistics,statistics-graph
done

# The law-of-large-numbers window on a screen of a common projector's size:
# a billion tosses, the same in projector mode, and the player's own tosses.
cmake --build build --target virolo_labscreenshots

# 400 tosses, the same every time, as the game keeps them.
toss_history() {
    awk 'BEGIN {
        srand(7); print "time,guess,side,right"
        for (i = 0; i < 400; i++) {
            guess = rand() < 0.5 ? "Face" : "Pile"; side = rand() < 0.5 ? "Face" : "Pile"
            printf "2026-03-%02dT%02d:%02d:%02dZ,%s,%s,%d\n", 2 + int(i / 100), 9 + int(i % 100 / 10), i % 60, (7 * i) % 60, guess, side, guess == side
        }
    }'
}

shoot_lab() { # language prefix locale [screen scale projector]
    mkdir -p "$home/Kasto Interactives"
    printf '[Kasto - Virolo v2.0 - Config]\r\nLangue=%s\r\nStatsAtStart=False\r\nUpdateAtStart=False\r\n[Kasto - Virolo v2.0 - Stats]\r\nTirageTotal=400\r\nTirageDeBon=200\r\nTirageDeFace=200\r\n' \
        "$1" > "$home/Kasto Interactives/Virolo v2.ini"
    rm -f "$home/Kasto Interactives/Virolo v2 lab.ini"
    toss_history > "$home/Kasto Interactives/Virolo v2 tosses.csv"
    LANG="$3" LC_ALL="$3" XDG_CONFIG_HOME="$home" QT_SCALE_FACTOR="${5:-1}" \
        xvfb-run -a -s "-screen 0 ${4:-1280x800}x24" bash -c '
            "$2" >/dev/null 2>&1 & wm=$!
            sleep 2
            build/tools/virolo_labscreenshots "$0" "$1" $3; status=$?
            kill $wm
            exit $status' "$out" "$2" "$wm" "${6:-}"
}

shoot_lab Francais fr fr_FR.UTF-8
shoot_lab English en en_GB.UTF-8
# The projector at double scale on a 1920 x 1080 screen.
shoot_lab Francais fr-2x fr_FR.UTF-8 1920x1080 2 projector
shoot_lab English en-2x en_GB.UTF-8 1920x1080 2 projector
