#!/bin/sh
# Runs the Windows programs under wine and the ARM programs under qemu-user
# through the same tests as the Linux ones: the protocol tests, perft of the
# standard positions and the bench signature beside the Linux programs'.
# Expects `make all windows arm64` done; `make test-cross` builds them first.
#
# The protocol tests start a program with no arguments, so each emulated
# program gets a small wrapper of the Linux program's name; the wrappers of
# one system sit in one folder, which is also the tests' tools folder.
# The Clock tests are left out: they hold the engine's clock against wall
# time, which emulation does not keep to.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
linux=$root/build
windows=$root/build-windows
arm=$root/build-arm64

# Wine: a prefix of our own, no messages, no display, no Mono or Gecko set-up.
export WINEPREFIX="$windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# wrap FOLDER NAME RUNNER PROGRAM: FOLDER/NAME runs PROGRAM under RUNNER.
wrap() {
    mkdir -p "$1"
    printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$3" "$4" > "$1/$2"
    chmod +x "$1/$2"
}
# Under wine each program runs behind tests/cross/pipe_relay.cpp, which
# gives it a Windows pipe as its input, as a Windows front end does. The
# relay takes Windows paths; the prefix maps / to Z:.
wine_run="env WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' wine '$windows/pipe_relay.exe'"
for name in engine64 engine32 perft perft32 bench bench32; do
    # shellcheck disable=SC1003
    wrap "$windows/wine" "$name" "$wine_run" "$(printf 'Z:%s' "$windows/$name.exe" | tr / '\\')"
done
for name in engine-arm64 perft bench; do
    wrap "$arm/qemu" "$name" qemu-aarch64 "$arm/$name"
done

# One server for the whole run, started here and ended here; the set-up of
# a new prefix ends its own server first. A server left running by a run
# that was killed serves this one.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the wine prefix $WINEPREFIX"
    wineboot --init </dev/null >/dev/null 2>&1
    wineserver -w
fi
wineserver -p 2>/dev/null || true
trap 'wineserver -k' EXIT

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# protocol_tests ENGINE TOOLS_FOLDER TOOLS_SUFFIX
protocol_tests() {
    echo "== protocol tests: $1"
    "$linux/protocol_tests" --engine="$1" --tools="$2" --suffix="$3" --gtest_filter='-Clock.*' </dev/null ||
        fail "protocol tests of $1"
}
protocol_tests "$windows/wine/engine64" "$windows/wine" ""
protocol_tests "$windows/wine/engine32" "$windows/wine" 32
protocol_tests "$arm/qemu/engine-arm64" "$arm/qemu" ""

# Each depth of each position of tests/data/perft.epd, with its published count.
perft_cases=$(awk -F';' '!/^#/ && NF > 1 {
    for (i = 2; i <= NF; ++i) { split($i, field, " "); print substr(field[1], 2), field[2], $1 } }' tests/data/perft.epd)
perft_count=$(echo "$perft_cases" | wc -l)
for perft in "$windows/wine/perft" "$windows/wine/perft32" "$arm/qemu/perft"; do
    echo "== perft, $perft_count counts: $perft"
    echo "$perft_cases" | while read -r depth count fen; do
        got=$("$perft" "$depth" "$fen" </dev/null | tail -n 1)
        [ "$got" = "$count" ] || { echo "FAILED: $perft $depth $fen: $got, not $count"; exit 1; }
    done || fail "perft of $perft"
done

echo "== bench 5"
expected=$("$linux/bench" 5 </dev/null | tail -n 1)
for bench in "$linux/bench32" "$windows/wine/bench" "$windows/wine/bench32" "$arm/qemu/bench"; do
    got=$("$bench" 5 </dev/null | tail -n 1)
    echo "$got  $bench"
    [ "$got" = "$expected" ] || fail "bench signature of $bench: $got, not $expected as build/bench"
done

[ $failed -eq 0 ] && echo "The Windows and ARM programs pass the tests of the Linux ones."
exit $failed
