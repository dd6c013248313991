#!/usr/bin/env bash
# Saves pictures of every window, in French and English, at normal and double
# scale, into docs/screenshots/. Needs Xvfb (installed if missing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/ensure-packages.sh xvfb xauth
cmake --build build --target virolo_screenshots

out=docs/screenshots
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

shoot() { # language prefix scale locale
    mkdir -p "$home/Kasto Interactives"
    printf '[Kasto - Virolo v2.0 - Config]\r\nLangue=%s\r\nStatsAtStart=False\r\nUpdateAtStart=False\r\n[Kasto - Virolo v2.0 - Stats]\r\nTirageTotal=137\r\nTirageDeBon=71\r\nTirageDeFace=66\r\n' \
        "$1" > "$home/Kasto Interactives/Virolo v2.ini"
    LANG="$4" LC_ALL="$4" XDG_CONFIG_HOME="$home" QT_SCALE_FACTOR="$3" \
        xvfb-run -a -s "-screen 0 2560x1600x24" build/tools/virolo_screenshots "$out" "$2"
}

shoot Francais fr 1 fr_FR.UTF-8
shoot English en 1 en_GB.UTF-8
shoot Francais fr-2x 2 fr_FR.UTF-8
shoot English en-2x 2 en_GB.UTF-8
