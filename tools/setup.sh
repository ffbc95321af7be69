#!/bin/sh
# Shared set-up of run.sh and test.sh: installs the Debian 12 packages the
# build and the tests need (only those missing), then configures and builds.
set -e

# libqt6svg6 carries the SVG image-format plugin that the light theme's
# indicator images need at run time. libqt6opengl6-dev holds the Qt 6 OpenGL
# CMake files that the Qt 3D packages depend on without naming them.
# qt6-3d-defaultgeometryloader-plugin reads the robot meshes (OBJ) of the 3D
# window at run time. python3 runs the check that generated files match their
# generators (tools/gen_*.py).
PACKAGES="build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-3d-dev qt6-5compat-dev
qt6-3d-defaultgeometryloader-plugin
libqt6opengl6-dev
qt6-svg-dev libqt6svg6 qt6-image-formats-plugins qt6-tools-dev qt6-tools-dev-tools
qt6-l10n-tools libgl1-mesa-dev libgl1-mesa-dri libglx-mesa0
xvfb xauth x11-utils python3"

missing_packages() {
    for p in $PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            printf ' %s' "$p"
        fi
    done
}

missing=$(missing_packages)
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    SUDO=""
    if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
    # Neither step may end the script on its own: a failed index update (one
    # unreachable source) or a missing sudo must still lead to the check below
    # and its list of what is missing. sudo drops the caller's environment, so
    # the front end is set through env.
    $SUDO apt-get update -q || echo "setup: apt-get update failed; trying the install anyway" >&2
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing || true
    still=$(missing_packages)
    if [ -n "$still" ]; then
        echo "setup: these packages are still missing:$still" >&2
        echo "setup: install them with apt-get, then run this script again." >&2
        exit 1
    fi
fi

BUILD_DIR="${KALOVAN_BUILD_DIR:-build}"
# Arguments go to the configure step (tools/sanitize.sh passes its flags).
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$BUILD_DIR" -j "$(nproc)"
