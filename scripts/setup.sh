#!/usr/bin/env bash
# Installs what is missing on Debian 12, then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

# qt6-charts-dev does not pull in libqt6opengl6-dev, which its CMake files need.
# The classroom's module links Qt WebSockets and libqrencode (found through pkg-config).
scripts/ensure-packages.sh cmake make g++ pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev \
    qt6-websockets-dev libqrencode-dev qt6-qpa-plugins \
    qt6-translations-l10n fonts-liberation fonts-dejavu-core xdg-utils dpkg-dev file desktop-file-utils appstream \
    xvfb xauth x11-utils xdotool

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
