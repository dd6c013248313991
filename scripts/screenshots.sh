#!/usr/bin/env bash
# Saves pictures of every window, in French and English, at normal and double
# scale, into docs/screenshots/, with five-digit counts, framed by a window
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

shoot() { # language prefix scale locale
    mkdir -p "$home/Kasto Interactives"
    printf '[Kasto - Virolo v2.0 - Config]\r\nLangue=%s\r\nStatsAtStart=False\r\nUpdateAtStart=False\r\n[Kasto - Virolo v2.0 - Stats]\r\nTirageTotal=32767\r\nTirageDeBon=16389\r\nTirageDeFace=16412\r\n' \
        "$1" > "$home/Kasto Interactives/Virolo v2.ini"
    LANG="$4" LC_ALL="$4" XDG_CONFIG_HOME="$home" QT_SCALE_FACTOR="$3" \
        xvfb-run -a -s "-screen 0 2560x1600x24" bash -c '
            "$2" >/dev/null 2>&1 & wm=$!
            sleep 2
            build/tools/virolo_screenshots "$0" "$1"; status=$?
            kill $wm
            exit $status' "$out" "$2" "$wm"
}

shoot Francais fr 1 fr_FR.UTF-8
shoot English en 1 en_GB.UTF-8
shoot Francais fr-2x 2 fr_FR.UTF-8
shoot English en-2x 2 en_GB.UTF-8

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

shoot_lab() { # language prefix locale
    mkdir -p "$home/Kasto Interactives"
    printf '[Kasto - Virolo v2.0 - Config]\r\nLangue=%s\r\nStatsAtStart=False\r\nUpdateAtStart=False\r\n[Kasto - Virolo v2.0 - Stats]\r\nTirageTotal=400\r\nTirageDeBon=200\r\nTirageDeFace=200\r\n' \
        "$1" > "$home/Kasto Interactives/Virolo v2.ini"
    rm -f "$home/Kasto Interactives/Virolo v2 lab.ini"
    toss_history > "$home/Kasto Interactives/Virolo v2 tosses.csv"
    LANG="$3" LC_ALL="$3" XDG_CONFIG_HOME="$home" \
        xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
            "$2" >/dev/null 2>&1 & wm=$!
            sleep 2
            build/tools/virolo_labscreenshots "$0" "$1"; status=$?
            kill $wm
            exit $status' "$out" "$2" "$wm"
}

shoot_lab Francais fr fr_FR.UTF-8
shoot_lab English en en_GB.UTF-8

# The classroom with 30 scripted pupils on this machine, in its window and on
# the projector, on a screen of a common projector's size; then the pupil's
# page on a 360 px phone, in a headless Chromium (installed if missing).
cmake --build build --target virolo_classscreenshots virolo

shoot_class() { # language prefix locale
    mkdir -p "$home/Kasto Interactives"
    printf '[Kasto - Virolo v2.0 - Config]\r\nLangue=%s\r\nStatsAtStart=False\r\nUpdateAtStart=False\r\n[Kasto - Virolo v2.0 - Stats]\r\nTirageTotal=0\r\nTirageDeBon=0\r\nTirageDeFace=0\r\n' \
        "$1" > "$home/Kasto Interactives/Virolo v2.ini"
    rm -f "$home/Kasto Interactives/Virolo v2 class "*
    LANG="$3" LC_ALL="$3" XDG_CONFIG_HOME="$home" \
        xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
            "$2" >/dev/null 2>&1 & wm=$!
            sleep 2
            build/tools/virolo_classscreenshots "$0" "$1"; status=$?
            kill $wm
            exit $status' "$out" "$2" "$wm"
}

shoot_class Francais fr fr_FR.UTF-8
shoot_class English en en_GB.UTF-8

scripts/ensure-packages.sh chromium chromium-driver python3-selenium
/usr/bin/python3 tests/classroom/pupilpage_browser.py build/app/virolo "$out/fr-pupil-phone.png"
