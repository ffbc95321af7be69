#!/bin/sh
# Installs what is missing, builds and starts the program.
set -e
cd "$(dirname "$0")"
./tools/setup.sh
exec "./${KALOVAN_BUILD_DIR:-build}/kalovan" "$@"
