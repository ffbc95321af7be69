#!/bin/sh
# Installs what is missing, builds and runs the whole test suite.
set -e
cd "$(dirname "$0")"
./tools/setup.sh
cd "${KALOVAN_BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc)" "$@"
