#!/usr/bin/env bash
# Builds the reader fuzzer with clang and runs it for a given number of
# seconds (default 300), starting from a few real files.
#   fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
command -v clang++ >/dev/null || { echo "fuzz/run.sh needs clang and libclang-rt-14-dev" >&2; exit 2; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSARIN_FUZZ=ON -DTESSARIN_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_reader tessarin-cli

corpus=build-fuzz/corpus
mkdir -p "$corpus"
if [ -z "$(ls -A "$corpus")" ]; then
  seeds=$(mktemp -d)
  printf '{"entries":[{"Entry Title":"Bank","Password":"x"},{"Entry Title":"Mail"}]}' > "$seeds/desc.json"
  echo "fuzzing password" | build-fuzz/bin/tessarin-cli create "$seeds/Seed.TSP" --from "$seeds/desc.json" --password-stdin
  build-fuzz/bin/tessarin-cli create "$seeds/Plain.TSP" --from "$seeds/desc.json" --no-password </dev/null
  # Files large enough for the two-thread deciphering and checksum paths.
  { printf '{"entries":['; for i in $(seq 1 300); do printf '%s{"Entry Title":"Entry %d","Password":"pw%d"}' "$([ "$i" -gt 1 ] && echo ,)" "$i" "$i"; done; printf ']}'; } > "$seeds/big.json"
  echo "fuzzing password" | build-fuzz/bin/tessarin-cli create "$seeds/BigSeed.TSP" --from "$seeds/big.json" --password-stdin
  build-fuzz/bin/tessarin-cli create "$seeds/BigPlain.TSP" --from "$seeds/big.json" --no-password </dev/null
  cp "$seeds"/*.TSP "$corpus/"
  rm -rf "$seeds"
fi
ASAN_OPTIONS=detect_leaks=1 build-fuzz/bin/fuzz_reader "$corpus" -max_total_time="$seconds" -max_len=800000 -len_control=0 \
  -print_final_stats=1 -artifact_prefix=build-fuzz/
