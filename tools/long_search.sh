#!/usr/bin/env bash
# Long searches under go infinite, ended by stop: on a middlegame and on a
# kings-and-pawns ending, each for SECONDS (default 180). Checks that stop is
# answered within half a second, that the self-check writes nothing, and that
# the memory in use does not grow while the engine searches.
# Usage: tools/long_search.sh [ENGINE] [SECONDS]   (not a test; not in CI)
set -u
engine=${1:-build/engine64}
seconds=${2:-180}
# Memory is first read after the warm-up, once the search has reached its
# usual depths; later the stack may still deepen by a few pages.
warmup=10
stack_slack_kb=256
[ -x "$engine" ] || { echo "no engine at $engine (build it with make)"; exit 2; }

positions=(
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9"
    "8/5k2/3p2p1/2pP1p1p/2P2P1P/6P1/4K3/8 w - - 0 1"
)

rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
now() { date +%s.%N; }

failed=0
for fen in "${positions[@]}"; do
    echo "position: $fen"
    dir=$(mktemp -d)
    mkfifo "$dir/in"
    log="$dir/out"
    "$engine" <"$dir/in" >"$log" &
    pid=$!
    exec 4>"$dir/in"
    printf 'uci\nposition fen %s\ngo infinite\n' "$fen" >&4
    sleep $warmup
    first_rss=$(rss_kb "$pid")
    peak_rss=$first_rss
    for ((t = warmup; t < seconds; t += 2)); do
        sleep 2
        rss=$(rss_kb "$pid")
        [ -n "$rss" ] && [ "$rss" -gt "$peak_rss" ] && peak_rss=$rss
    done
    lines_before=$(grep -c '' "$log")
    sent=$(now)
    printf 'stop\n' >&4
    answered=""
    for _ in $(seq 1 200); do
        if grep -q '^bestmove ' "$log"; then answered=$(now); break; fi
        sleep 0.01
    done
    printf 'quit\n' >&4
    exec 4>&-
    wait "$pid" 2>/dev/null

    depth=$(grep '^info  nps' "$log" | tail -1 | sed 's/.* depth \([0-9]*\) .*/\1/')
    if [ -n "$answered" ]; then
        delay=$(awk -v a="$answered" -v s="$sent" 'BEGIN { printf "%.3f", a - s }')
        echo "  stop answered after ${delay} s (last depth ${depth:-none}, $lines_before lines before stop)"
        if awk -v d="$delay" 'BEGIN { exit !(d > 0.5) }'; then echo "  FAIL: stop took longer than 0.5 s"; failed=1; fi
    else
        echo "  FAIL: no bestmove within 2 s of stop"; failed=1
    fi
    if grep -qE '^(ERROR|white test_)' "$log"; then
        echo "  FAIL: self-check messages:"; grep -E '^(ERROR|white test_)' "$log" | head -5; failed=1
    fi
    echo "  memory: ${first_rss} kB after ${warmup} s, at most ${peak_rss} kB during the search"
    if [ "$peak_rss" -gt $((first_rss + stack_slack_kb)) ]; then echo "  FAIL: memory grew during the search"; failed=1; fi
    rm -rf "$dir"
done
[ $failed = 0 ] && echo "long search: all good" || echo "long search: FAILED"
exit $failed
