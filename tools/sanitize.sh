#!/bin/sh
# Builds the program and its whole test suite with AddressSanitizer (leak
# checking included) and UBSan into build-sanitize/, then runs the suite
# there, the Xvfb tests too. Any report fails the test it happens in, and so
# the run: ASan and UBSan stop the program at the first finding, LSan ends it
# with a non-zero status when memory is left unfreed at exit.
#
#   tools/sanitize.sh                 the whole suite
#   tools/sanitize.sh -R tst_closing  ctest arguments are passed on
#
# KALOVAN_SANITIZE_DIR names another build folder. Leaks of the libraries the
# program runs on (never of our code) are suppressed in tools/lsan.supp.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR="${KALOVAN_SANITIZE_DIR:-build-sanitize}"

# The sanitizer runtimes come with gcc (build-essential), so the normal
# set-up installs all this needs. The flags are given on every run, so a
# folder first configured otherwise is built with them too.
KALOVAN_BUILD_DIR="$BUILD_DIR" ./tools/setup.sh \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# halt_on_error also stops UBSan in a program built without
# -fno-sanitize-recover; the stack traces name the code that reported.
ASAN_OPTIONS="detect_leaks=1:halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

cd "$BUILD_DIR"
# The toolkit's libraries are built without frame pointers, so the fast
# unwinder records an allocation made inside Qt 3D with its first frame only,
# and a suppression could not tell Qt 3D's own leaks from ours. The tests
# that build 3D scenes (offscreen, and the real window under Xvfb) record
# whole stacks (slower); the rest run as usual. The real window draws with
# Mesa's plain software rasteriser there: the default one compiles shaders
# with thousands of allocations a frame, and unwinding each of them would
# take the test past its time limit.
SCENE_TESTS='^tst_view3d_|^tstx_'
status=0
ctest --output-on-failure -j "$(nproc)" -E "$SCENE_TESTS" "$@" || status=1
ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" GALLIUM_DRIVER=softpipe \
    ctest --output-on-failure -j "$(nproc)" -R "$SCENE_TESTS" "$@" || status=1
exit $status
