#!/bin/sh
# Checks that run.sh, test.sh and tools/setup.sh agree on the build folder:
# the default one, one named relative to the repository and an absolute one
# (with a space in its path). The three scripts run on a copy of themselves,
# with stand-ins for dpkg-query, cmake and ctest first on the PATH: the
# stand-in cmake "builds" a program that records where it ran from and with
# which arguments, the stand-in ctest records the folder it ran in. Nothing
# is installed or built.
#
#   tests/check_launch_scripts.sh <repository root>
set -eu

repo=$(cd "${1:?usage: check_launch_scripts.sh <repository root>}" && pwd -P)
work=$(mktemp -d "${TMPDIR:-/tmp}/kalovan-scripts.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
work=$(cd "$work" && pwd -P)

copy="$work/repo"
mkdir -p "$copy/tools" "$work/bin"
cp -p "$repo/run.sh" "$repo/test.sh" "$copy/"
cp -p "$repo/tools/setup.sh" "$copy/tools/"
log="$work/log"

# Every package counts as installed.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
printf 'install ok installed'
EOF

# "cmake -S . -B DIR ..." records DIR; "cmake --build DIR ..." puts a
# program into DIR that records its folder and arguments when it runs.
cat >"$work/bin/cmake" <<'EOF'
#!/bin/sh
while [ $# -gt 0 ]; do
    case "$1" in
    -B)
        mkdir -p "$2"
        echo "configure: $(cd "$2" && pwd -P)" >>"$KALOVAN_CHECK_LOG"
        shift
        ;;
    --build)
        mkdir -p "$2"
        cat >"$2/kalovan" <<'PROGRAM'
#!/bin/sh
{
    printf 'program: %s' "$(cd "$(dirname "$0")" && pwd -P)"
    for a in "$@"; do printf ' [%s]' "$a"; done
    echo
} >>"$KALOVAN_CHECK_LOG"
PROGRAM
        chmod +x "$2/kalovan"
        echo "build: $(cd "$2" && pwd -P)" >>"$KALOVAN_CHECK_LOG"
        shift
        ;;
    esac
    shift
done
EOF

cat >"$work/bin/ctest" <<'EOF'
#!/bin/sh
{
    printf 'ctest: %s' "$(pwd -P)"
    for a in "$@"; do printf ' [%s]' "$a"; done
    echo
} >>"$KALOVAN_CHECK_LOG"
EOF
chmod +x "$work/bin/dpkg-query" "$work/bin/cmake" "$work/bin/ctest"

failures=0

# check <label> <build folder as the scripts must resolve it> [KALOVAN_BUILD_DIR]
check() {
    label=$1
    want=$2
    : >"$log"
    if [ $# -ge 3 ]; then
        set -- env "KALOVAN_BUILD_DIR=$3"
    else
        set -- env -u KALOVAN_BUILD_DIR
    fi
    # Started from another folder, as a user may.
    if ! (cd "$work" && "$@" PATH="$work/bin:$PATH" KALOVAN_CHECK_LOG="$log" \
            "$copy/run.sh" one "two words") >"$work/out" 2>&1; then
        echo "FAIL $label: run.sh failed:"
        sed 's/^/    /' "$work/out"
        failures=$((failures + 1))
    fi
    if ! (cd "$work" && "$@" PATH="$work/bin:$PATH" KALOVAN_CHECK_LOG="$log" \
            "$copy/test.sh" -R "a b") >"$work/out" 2>&1; then
        echo "FAIL $label: test.sh failed:"
        sed 's/^/    /' "$work/out"
        failures=$((failures + 1))
    fi
    mkdir -p "$want"
    want=$(cd "$want" && pwd -P)
    expected=$(printf '%s\n' \
        "configure: $want" "build: $want" "program: $want [one] [two words]" \
        "configure: $want" "build: $want" "ctest: $want [--output-on-failure] [-j] [$(nproc)] [-R] [a b]")
    if [ "$(cat "$log")" != "$expected" ]; then
        echo "FAIL $label: expected"
        printf '%s\n' "$expected" | sed 's/^/    /'
        echo "  got"
        sed 's/^/    /' "$log"
        failures=$((failures + 1))
    else
        echo "ok   $label"
    fi
}

check "default build folder" "$copy/build"
check "relative build folder" "$copy/out/dir" "out/dir"
check "absolute build folder" "$work/abs build" "$work/abs build"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
