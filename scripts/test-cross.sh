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
# time, which emulation does not keep to; and so is book_subset, a developer
# tool of the Linux build (and of the Node one, which test-wasm.sh runs).
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/program-tests.sh
windows=$root/build-windows
arm=$root/build-arm64

# Wine: a prefix of our own, no messages, no display, no Mono or Gecko set-up.
export WINEPREFIX="$windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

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

protocol_tests "$windows/wine/engine64" "$windows/wine" "" '-Clock.*:BookSubset.*'
protocol_tests "$windows/wine/engine32" "$windows/wine" 32 '-Clock.*:BookSubset.*'
protocol_tests "$arm/qemu/engine-arm64" "$arm/qemu" "" '-Clock.*:BookSubset.*'
perft_tests "$windows/wine/perft" "$windows/wine/perft32" "$arm/qemu/perft"
bench_tests "$linux/bench32" "$windows/wine/bench" "$windows/wine/bench32" "$arm/qemu/bench"

[ $failed -eq 0 ] && echo "The Windows and ARM programs pass the tests of the Linux ones."
exit $failed
