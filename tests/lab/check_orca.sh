#!/usr/bin/env bash
# What Orca says of the lab window, in English and in French: under Xvfb with
# a window manager, the desktop's accessibility bus and Orca (speech off, so
# that no sound device is needed: its debug log still shows every utterance),
# keys are pressed as a player would (the key marked 4: a thousand tosses per
# press, on a French keyboard in French; Space; then M with an empty
# history), and each sentence the window said must be
# what Orca spoke, politely, as a notification. Skipped (77) where Orca or
# its companions are missing.
set -uo pipefail
driver=$1

launcher=/usr/libexec/at-spi-bus-launcher
for tool in orca xvfb-run dbus-run-session xdotool metacity; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ -x "$launcher" ] || { echo "SKIP: at-spi-bus-launcher is missing"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is missing"; exit 77; }

work=$(mktemp -d)
trap '[ -n "${KEEP_ORCA_LOGS:-}" ] || rm -rf "$work"' EXIT
echo "logs in $work"

# One language: the driver's sentences in $work/LANG.said, Orca's log in $work/LANG.log.
listen() {
    local language=$1
    xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash -c '
        driver=$1 language=$2 work=$3 launcher=$4
        export HOME=$work/home-$language XDG_RUNTIME_DIR=$work/run-$language
        mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/orca-$language"
        chmod 700 "$XDG_RUNTIME_DIR"
        printf "%s\n" "{\"general\": {\"enableSpeech\": false, \"enableBraille\": false}," \
            "\"profiles\": {\"default\": {\"profile\": [\"Default\", \"default\"], \"enableSpeech\": false," \
            "\"enableBraille\": false}}, \"pronunciations\": {}, \"keybindings\": {}}" \
            > "$work/orca-$language/user-settings.conf"
        metacity >/dev/null 2>&1 & wm=$!
        "$launcher" --launch-immediately >/dev/null 2>&1 & bus=$!
        sleep 1
        orca --replace -u "$work/orca-$language" --debug-file="$work/$language.log" >/dev/null 2>&1 & orca=$!
        sleep 4
        # On the X screen, whatever platform the tests around it use.
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$driver" "$language" > "$work/$language.out" 2>&1 & app=$!
        # The French pupil has a French keyboard: the key marked 4 types an
        # apostrophe unshifted, and chooses a thousand tosses all the same.
        keys="4 space m"
        if [ "$language" = Francais ] && command -v setxkbmap >/dev/null; then
            setxkbmap fr && keys="apostrophe space m"
        fi
        sleep 5
        for key in $keys; do
            xdotool key "$key"
            sleep 3
        done
        # Orca writes its log through a buffer, and reads its signals only
        # between two events: asked to stop, it is woken by two more keys,
        # and writes all it has as it ends.
        kill $orca
        for key in Tab Tab; do
            sleep 0.5
            xdotool key "$key"
        done
        for _ in $(seq 40); do
            kill -0 $orca 2>/dev/null || break
            sleep 0.25
        done
        kill $app $bus $wm 2>/dev/null
        wait 2>/dev/null
        exit 0' bash "$driver" "$language" "$work" "$launcher" >/dev/null 2>&1
    sed -n 's/^said: //p' "$work/$language.out" > "$work/$language.said"
}

status=0
for language in English Francais; do
    listen "$language"
    if [ ! -s "$work/$language.said" ]; then
        echo "FAIL ($language): the window said nothing"; cat "$work/$language.out"; status=1; continue
    fi
    spoken=$(grep -o "SPEECH OUTPUT: 'notification .*" "$work/$language.log" \
        | sed "s/^SPEECH OUTPUT: 'notification //; s/'{'established.*//")
    echo "Orca, $language:"
    sed 's/^/  /' <<<"$spoken"
    while IFS= read -r sentence; do
        grep -qxF -- "$sentence" <<<"$spoken" || { echo "FAIL ($language): Orca did not say: $sentence"; status=1; }
    done < "$work/$language.said"
done
exit $status
