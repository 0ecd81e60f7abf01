# What the tests of programs built for another host share (sourced by
# scripts/test-cross.sh and scripts/test-wasm.sh): a wrapper that starts a
# program under its runner, the protocol tests against a wrapped engine,
# perft of every depth of tests/data/perft.epd and the bench signature
# beside the Linux bench's. Expects to run at the top of the repository, and
# sets failed when a check fails.
linux=$(pwd)/build
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# wrap FOLDER NAME RUNNER PROGRAM: FOLDER/NAME runs PROGRAM under RUNNER.
wrap() {
    mkdir -p "$1"
    printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$3" "$4" > "$1/$2"
    chmod +x "$1/$2"
}

# protocol_tests ENGINE TOOLS_FOLDER TOOLS_SUFFIX FILTER
protocol_tests() {
    echo "== protocol tests: $1"
    "$linux/protocol_tests" --engine="$1" --tools="$2" --suffix="$3" --gtest_filter="$4" </dev/null ||
        fail "protocol tests of $1"
}

# perft_tests PERFT...: each depth of each position, with its published count.
perft_tests() {
    perft_cases=$(awk -F';' '!/^#/ && NF > 1 {
        for (i = 2; i <= NF; ++i) { split($i, field, " "); print substr(field[1], 2), field[2], $1 } }' tests/data/perft.epd)
    perft_count=$(echo "$perft_cases" | wc -l)
    for perft in "$@"; do
        echo "== perft, $perft_count counts: $perft"
        echo "$perft_cases" | while read -r depth count fen; do
            got=$("$perft" "$depth" "$fen" </dev/null | tail -n 1)
            [ "$got" = "$count" ] || { echo "FAILED: $perft $depth $fen: $got, not $count"; exit 1; }
        done || fail "perft of $perft"
    done
}

# bench_tests BENCH...: the signature of bench 5 must be build/bench's.
bench_tests() {
    echo "== bench 5"
    expected=$("$linux/bench" 5 </dev/null | tail -n 1)
    for bench in "$@"; do
        got=$("$bench" 5 </dev/null | tail -n 1)
        echo "$got  $bench"
        [ "$got" = "$expected" ] || fail "bench signature of $bench: $got, not $expected as build/bench"
    done
}
