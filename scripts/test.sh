#!/usr/bin/env bash
# Installs what is missing (the tests' needs too), builds, and runs every test,
# the walks through the real windows included (ctest -L walk).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests "$@"
scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
