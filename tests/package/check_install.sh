#!/usr/bin/env bash
# Installs the game into a scratch prefix and builds its Debian package, then
# checks the files, the desktop entry and the metainfo, and starts the
# installed game (through its bin/ link) offscreen.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the game, asks it to end as a logout would, and checks that it saved.
run_game() {
    local home="$work/home-$2"
    mkdir -p "$home"
    XDG_CONFIG_HOME="$home" QT_QPA_PLATFORM=offscreen "$1" &
    local pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || fail "$2: the game did not stay up"
    kill -TERM "$pid"
    wait "$pid" || fail "$2: the game ended with status $?"
    grep -q '^Langue=Francais' "$home/Kasto Interactives/Virolo v2.ini" || fail "$2: no settings saved"
    echo "ok: $2 starts, ends on SIGTERM and saves"
}

check_tree() {
    local root=$1
    test -L "$root/bin/virolo" || fail "bin/virolo is not a link"
    for file in lib/virolo/virolo lib/virolo/libvirolo_network.so lib/virolo/libvirolo_lab.so \
                lib/virolo/libvirolo_classroom.so \
                lib/virolo/Langues/Francais.lng lib/virolo/Langues/English.lng \
                lib/virolo/Langues/Deutsch.lng lib/virolo/Langues/Espanol.lng \
                lib/virolo/Langues/Italiano.lng lib/virolo/Langues/Portugues.lng \
                lib/virolo/Update.cfg lib/virolo/Virolo.ver lib/virolo/Report.cfg \
                share/applications/org.example.Virolo.desktop \
                share/metainfo/org.example.Virolo.metainfo.xml \
                share/icons/hicolor/scalable/apps/org.example.Virolo.svg \
                share/icons/hicolor/16x16/apps/org.example.Virolo.png \
                share/icons/hicolor/48x48/apps/org.example.Virolo.png \
                share/icons/hicolor/256x256/apps/org.example.Virolo.png; do
        test -e "$root/$file" || fail "missing $file"
    done
    # Qt Network comes with the module, loaded on the first download only.
    readelf -d "$root/lib/virolo/virolo" | grep -q 'libQt6Network' && fail "the game links Qt Network"
    readelf -d "$root/lib/virolo/libvirolo_network.so" | grep -q 'libQt6Network' \
        || fail "the network module does not link Qt Network"
    # Qt Charts comes with the lab's module, loaded when the lab first opens.
    readelf -d "$root/lib/virolo/virolo" | grep -q 'libQt6Charts' && fail "the game links Qt Charts"
    readelf -d "$root/lib/virolo/libvirolo_lab.so" | grep -q 'libQt6Charts' \
        || fail "the lab module does not link Qt Charts"
    # Qt WebSockets and libqrencode come with the classroom's module only.
    for library in libQt6WebSockets libqrencode; do
        readelf -d "$root/lib/virolo/virolo" | grep -q "$library" && fail "the game links $library"
        readelf -d "$root/lib/virolo/libvirolo_lab.so" | grep -q "$library" && fail "the lab module links $library"
        readelf -d "$root/lib/virolo/libvirolo_classroom.so" | grep -q "$library" \
            || fail "the classroom module does not link $library"
    done
    desktop-file-validate "$root/share/applications/org.example.Virolo.desktop"
    grep -qx 'Categories=Game;KidsGame;Education;Math;' "$root/share/applications/org.example.Virolo.desktop" \
        || fail "the desktop entry is not filed under Education"
    local notes
    notes=$(appstreamcli validate --no-net "$root/share/metainfo/org.example.Virolo.metainfo.xml") \
        || fail "metainfo: $notes"
    [[ $notes != *unknown-tag* ]] || fail "metainfo: $notes"
    echo "ok: files, desktop entry and metainfo in $root"
}

cmake --install "$build" --prefix "$work/prefix" > /dev/null
check_tree "$work/prefix"
run_game "$work/prefix/bin/virolo" prefix

(cd "$build" && cpack -G DEB -B "$work/package" > /dev/null)
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libqt6network6 libqt6charts6 libqt6websockets6 libqrencode4 qt6-qpa-plugins \
                  fonts-liberation xdg-utils; do
    [[ $depends == *"$dependency"* ]] || fail "the package does not depend on $dependency: $depends"
done
dpkg -x "$deb" "$work/root"
check_tree "$work/root/usr"
run_game "$work/root/usr/bin/virolo" package
echo "ok: $(basename "$deb")"
