#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# What only the tests need: strace watches the order of a toss's writes on disk.
scripts/ensure-packages.sh strace
scripts/setup.sh
# What only the tests need: a real browser for the classroom's page.
scripts/ensure-packages.sh chromium chromium-driver python3-selenium
cd build
ctest --output-on-failure --parallel "$(nproc)"
