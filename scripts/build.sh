#!/usr/bin/env bash
# Configures and builds into ./build (extra CMake arguments are passed on).
# Under CI (CI set in the environment) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
extra=()
if [ -n "${CI:-}" ]; then extra+=(-DTESSARIN_WERROR=ON); fi
cmake -S . -B build -G Ninja "${extra[@]}" "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
