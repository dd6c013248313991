#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 600),
# starting from fuzz/seeds/<target> and growing its corpus in
# build-fuzz/corpus/<target>. Crashes land in fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
targets=(${2:-fuzz_profile fuzz_settings fuzz_version fuzz_http fuzz_classroom})

scripts/ensure-packages.sh clang libclang-rt-14-dev

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVIROLO_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"

mkdir -p fuzz/findings
status=0
for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target"
    echo "== $target for ${seconds}s"
    QT_QPA_PLATFORM=offscreen build-fuzz/fuzz/"$target" -max_total_time="$seconds" \
        -artifact_prefix="fuzz/findings/$target-" -print_final_stats=1 \
        "build-fuzz/corpus/$target" "fuzz/seeds/$target" > "build-fuzz/$target.log" 2>&1 || status=1
    grep -E '^(stat::number_of_executed_units|stat::peak_rss|==[0-9]+==ERROR|SUMMARY)' \
        "build-fuzz/$target.log" || true
done
ls fuzz/findings
exit $status
