#!/bin/sh
# A quick check of a built engine, for builds that run no test suite (the
# Debian package's dh_auto_test): the bench signature at depth 5, a UCI
# handshake, and a search that ends in a move. Prints one line per check and
# "engine-check: N passed, N failed"; the status is 1 when one failed.
# Usage: scripts/engine-check.sh ENGINE
set -e
engine=$1
# As the protocol tests' BENCH_SIGNATURE: a change of the search changes it.
signature=190556
passed=0
failed=0
result() {
    if [ "$1" = ok ]; then
        passed=$((passed + 1))
        echo "passed: $2"
    else
        failed=$((failed + 1))
        echo "FAILED: $2"
    fi
}

last=$("$engine" bench 5 </dev/null | tail -n 1) || true
case "$last" in
    "$signature nodes "*) result ok "bench 5: $last" ;;
    *) result no "bench 5: \"$last\", not the signature $signature" ;;
esac

# quit ends the engine with status 1.
status=0
handshake=$(printf 'uci\nisready\nquit\n' | "$engine") || status=$?
if [ "$status" -eq 1 ] && echo "$handshake" | grep -q '^id name ' &&
   echo "$handshake" | grep -qx uciok && echo "$handshake" | grep -qx readyok; then
    result ok "uci handshake: $(echo "$handshake" | grep '^id name '), uciok, readyok"
else
    result no "uci handshake (status $status): $handshake"
fi

# The end of input after a search with a limit: bestmove, then status 0.
status=0
search=$(printf 'uci\nposition startpos moves e2e4\ngo depth 6\n' | "$engine") || status=$?
move=$(echo "$search" | grep '^bestmove ' || true)
if [ "$status" -eq 0 ] && echo "$move" | grep -qx 'bestmove [a-h][1-8][a-h][1-8][qrbn]\{0,1\}'; then
    result ok "go depth 6 after 1.e4: $move"
else
    result no "go depth 6 after 1.e4 (status $status): $move"
fi

echo "engine-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
