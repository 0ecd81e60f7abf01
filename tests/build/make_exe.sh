#!/bin/sh
# The build of testing frameworks: "make EXE=NAME CXX=COMPILER" in the
# repository's root builds engine64 alone and copies it to NAME, whose bench
# then ends on the bench signature.
# Usage: tests/build/make_exe.sh SCRATCH_DIR COMPILER
set -e
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$1
compiler=$2
rm -rf "$scratch"
mkdir -p "$scratch"
make -s -C "$source_dir" EXE="$scratch/engine" CXX="$compiler" >"$scratch/log" 2>&1 ||
    { cat "$scratch/log"; echo "FAIL: make EXE=... CXX=$compiler"; exit 1; }
tree=$source_dir/build-exe/$(basename "$compiler")
for other in engine32 perft bench unit_tests protocol_tests; do
    [ ! -e "$tree/$other" ] || { echo "FAIL: make EXE built $other too"; exit 1; }
done
last=$("$scratch/engine" bench 5 | tail -n 1)
case "$last" in
    "190556 nodes "*" nps") ;;
    *) echo "FAIL: the bench of make EXE's program ended with: $last"; exit 1 ;;
esac
rm -rf "$scratch"
echo "make EXE=NAME CXX=$compiler built engine64 alone: $last"
