#!/usr/bin/env bash
# Runs every test (the walks aside) three more times, under other fonts and
# another scale than the machine's own, to show that no test depends on them:
#   1. only the six DejaVu faces scripts/deps.sh installs (tests/fonts/dejavu-only.conf)
#   2. those and the URW base 35 fonts, URW preferred (tests/fonts/dejavu-and-urw.conf;
#      needs fonts-urw-base35, which only this script uses)
#   3. the machine's fonts at QT_SCALE_FACTOR=1.5
#   scripts/test-fonts.sh [BUILD_FOLDER]     (default: build, built already)
# Prints one line per run and fails when any run has a failing test.
set -uo pipefail
cd "$(dirname "$0")/.."
fonts="$PWD/tests/fonts"
build="${1:-build}"
[ -d "$build" ] || { echo "no build folder $build: run scripts/build.sh first" >&2; exit 2; }
if [ ! -d /usr/share/fonts/opentype/urw-base35 ]; then
  echo "the URW run needs the fonts-urw-base35 package" >&2
  exit 2
fi

summary=()
failed=0
run() {
  local name="$1"; shift
  local log="$build/test-fonts-${name}.log"
  local start=$SECONDS
  (cd "$build" && env "$@" QT_QPA_PLATFORM=offscreen \
     ctest --label-exclude walk --output-on-failure --parallel "$(nproc)" --timeout 600) >"$log" 2>&1
  local rc=$?
  local line
  line=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no result (rc $rc)")
  summary+=("$name: $line in $((SECONDS - start)) s (log: $log)")
  if [ "$rc" -ne 0 ]; then
    failed=1
    grep -E '^\s+[0-9]+ - ' "$log" | sed "s/^/  $name: /" || true
  fi
}

run dejavu-only FONTCONFIG_FILE="$fonts/dejavu-only.conf"
run dejavu-and-urw FONTCONFIG_FILE="$fonts/dejavu-and-urw.conf"
run scale-1.5 QT_SCALE_FACTOR=1.5
printf '%s\n' "${summary[@]}"
exit "$failed"
