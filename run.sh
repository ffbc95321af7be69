#!/bin/sh
# Installs what is missing, builds and starts the program.
set -e
cd "$(dirname "$0")"
./tools/setup.sh
# KALOVAN_BUILD_DIR may be absolute or relative to this folder, as in
# test.sh and tools/setup.sh.
exec "${KALOVAN_BUILD_DIR:-build}/kalovan" "$@"
