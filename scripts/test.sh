#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# What only the tests need: strace watches the order of a toss's writes on disk.
scripts/ensure-packages.sh strace
scripts/setup.sh
cd build
ctest --output-on-failure --parallel "$(nproc)"
