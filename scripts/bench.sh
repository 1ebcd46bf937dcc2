#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them; each prints its own
# figures as ratios against a reference measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARIN_BENCH=ON -DTESSARIN_TESTS=OFF >/dev/null
cmake --build build-bench --parallel "$(nproc)"
for b in store_bench passwords_bench window_bench wipe_bench export_bench import_bench entries_bench \
         print_bench log_window_bench search_bench; do
  echo "== $b"
  build-bench/bin/$b
done
