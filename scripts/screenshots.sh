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

# The game's settings in language, with total, right and face counts.
write_settings() { # language total right face
    mkdir -p "$home/Kasto Interactives"
    printf '[Kasto - Virolo v2.0 - Config]\r\nLangue=%s\r\nStatsAtStart=False\r\nUpdateAtStart=False\r\n[Kasto - Virolo v2.0 - Stats]\r\nTirageTotal=%s\r\nTirageDeBon=%s\r\nTirageDeFace=%s\r\n' \
        "$1" "$2" "$3" "$4" > "$home/Kasto Interactives/Virolo v2.ini"
}

# A tour on an Xvfb screen of that size, framed by the window manager; the
# tour takes only the pictures named, when some are.
under_x() { # screen tour prefix locale [scale] [pictures]
    LANG="$4" LC_ALL="$4" XDG_CONFIG_HOME="$home" QT_SCALE_FACTOR="${5:-1}" \
        xvfb-run -a -s "-screen 0 $1x24" bash -c '
            "$3" >/dev/null 2>&1 & wm=$!
            sleep 2
            "$0" "$1" "$2" "$4"; status=$?
            kill $wm
            exit $status' "$2" "$out" "$3" "$wm" "${6:-}"
}

shoot() { # language prefix scale locale [pictures]
    write_settings "$1" 32767 16389 16412
    under_x "${screen:-2560x1600}" build/tools/virolo_screenshots "$2" "$4" "$3" "${5:-}"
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

shoot_lab() { # language prefix locale [screen scale pictures]
    write_settings "$1" 400 200 200
    rm -f "$home/Kasto Interactives/Virolo v2 lab.ini"
    toss_history > "$home/Kasto Interactives/Virolo v2 tosses.csv"
    under_x "${4:-1280x800}" build/tools/virolo_labscreenshots "$2" "$3" "${5:-1}" "${6:-}"
}

shoot_lab Francais fr fr_FR.UTF-8
shoot_lab English en en_GB.UTF-8
# The projector at double scale on a 1920 x 1080 screen.
shoot_lab Francais fr-2x fr_FR.UTF-8 1920x1080 2 projector
shoot_lab English en-2x en_GB.UTF-8 1920x1080 2 projector

# The classroom with 30 scripted pupils on this machine, in its window and on
# the projector, on a screen of a common projector's size; then the pupil's
# page on a 360 px phone, in a headless Chromium (installed if missing).
cmake --build build --target virolo_classscreenshots virolo

shoot_class() { # language prefix locale
    write_settings "$1" 0 0 0
    rm -f "$home/Kasto Interactives/Virolo v2 class "*
    under_x 1280x800 build/tools/virolo_classscreenshots "$2" "$3"
}

shoot_class Francais fr fr_FR.UTF-8
shoot_class English en en_GB.UTF-8

scripts/ensure-packages.sh chromium chromium-driver python3-selenium
/usr/bin/python3 tests/classroom/pupilpage_browser.py build/app/virolo "$out/fr-pupil-phone.png"
