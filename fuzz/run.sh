#!/usr/bin/env bash
# Builds the reader fuzzer with clang and runs it for a given number of
# seconds (default 300) at the lowest priority, starting from a few small
# real files, with the dictionary of the header's fixed texts.
#   fuzz/run.sh [SECONDS]
# FUZZ_BUILD names the build folder (default build-fuzz); the corpus and any
# crashing input are kept in it. A crashing input is replayed with
#   <build>/bin/fuzz_reader <input>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
build="${FUZZ_BUILD:-build-fuzz}"
command -v clang++ >/dev/null || { echo "fuzz/run.sh needs clang and libclang-rt-14-dev" >&2; exit 2; }
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSARIN_FUZZ=ON -DTESSARIN_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target fuzz_reader

corpus="$build/corpus"
mkdir -p "$corpus"
if [ -z "$(ls -A "$corpus")" ]; then
  cmake --build "$build" --parallel 2 --target tessarin-cli
  seeds=$(mktemp -d)
  printf '{"entries":[{"Entry Title":"Bank","Password":"x"},{"Entry Title":"Mail"}]}' > "$seeds/desc.json"
  echo "fuzzing password" | "$build/bin/tessarin-cli" create "$seeds/Seed.TSP" --from "$seeds/desc.json" --password-stdin
  "$build/bin/tessarin-cli" create "$seeds/Plain.TSP" --from "$seeds/desc.json" --no-password </dev/null
  # The same files with three bytes past their last record: the fuzzer also
  # reads them grown to the size that two threads read.
  for f in Seed Plain; do { cat "$seeds/$f.TSP"; printf 'xyz'; } > "$seeds/$f-grown.TSP"; done
  cp "$seeds"/*.TSP "$corpus/"
  rm -rf "$seeds"
fi
# A head and three records, with room for a few bytes past them.
max_len=$((49 + 3 * 2616 + 64))
ASAN_OPTIONS=detect_leaks=1 nice -n 19 "$build/bin/fuzz_reader" "$corpus" -dict=fuzz/reader.dict \
  -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$build/"
