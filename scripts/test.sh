#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# What only the tests need: strace watches the order of a toss's writes on disk.
scripts/ensure-packages.sh strace
scripts/setup.sh
# Only the tests need these: what Orca says of the lab (tests/lab/check_orca.sh).
scripts/ensure-packages.sh orca at-spi2-core python3-pyatspi dbus-daemon metacity x11-xkb-utils
# What only the tests need: a real browser for the classroom's page.
scripts/ensure-packages.sh chromium chromium-driver python3-selenium
cd build
ctest --output-on-failure --parallel "$(nproc)"
