#!/usr/bin/env bash
# Speed beside Debian's stockfish, in one run on one machine:
#   perft 6 from the start position, ours (64- and 32-bit) against stockfish's;
#   every node entered per second by our bench against stockfish's classical
#   search (one thread, no NNUE) on the same positions;
#   and, with BASELINE_BENCH=path, our bench against an older bench program.
# Not a test and not in CI. It installs nothing.
# Usage: tools/speed.sh   (environment: BUILD=build, BENCH_DEPTH=11,
#        MOVETIME_MS=500 per stockfish position, BASELINE_BENCH=path)
set -u
cd "$(dirname "$0")/.."
build=${BUILD:-build}
depth=${BENCH_DEPTH:-11}
movetime=${MOVETIME_MS:-500}

stockfish=$(command -v stockfish || true)
[ -z "$stockfish" ] && [ -x /usr/games/stockfish ] && stockfish=/usr/games/stockfish
if [ -z "$stockfish" ]; then
    echo "stockfish not found: install Debian's stockfish package (this script installs nothing)"
    exit 2
fi
for program in perft perft32 bench bench32; do
    [ -x "$build/$program" ] || { echo "no $build/$program: build with make first"; exit 2; }
done

now() { date +%s.%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "== perft 6 from the start position"
perft_seconds() { "$1" 6 | awk '/^time / { print $2 }'; }
ours64=$(perft_seconds "$build/perft")
ours32=$(perft_seconds "$build/perft32")
start=$(now)
printf 'uci\nsetoption name Threads value 1\nposition startpos\ngo perft 6\nquit\n' | "$stockfish" >/dev/null
theirs=$(awk -v s="$start" -v e="$(now)" 'BEGIN { printf "%.3f", e - s }')
echo "ours 64-bit $ours64 s, 32-bit $ours32 s; stockfish $theirs s (with its start-up)"
echo "time ratio ours/stockfish: 64-bit $(ratio "$ours64" "$theirs"), 32-bit $(ratio "$ours32" "$theirs")  (target at most 2.5)"

echo "== search: every node entered per second against stockfish's classical nodes per second"
entered_rate() { "$1" "$depth" | awk '/entered per second/ { print $NF }'; }
ours64=$(entered_rate "$build/bench")
ours32=$(entered_rate "$build/bench32")
# Stockfish searches each bench position for a fixed time; its last info line
# of each search gives the nodes and milliseconds.
fens=$(grep -v '^#' tests/data/bench.epd | sed 's/ *;.*//' | grep -v '^$')
theirs=$(
    {
        printf 'uci\nsetoption name Threads value 1\nsetoption name Use NNUE value false\nisready\n'
        while IFS= read -r fen; do
            printf 'position fen %s\ngo movetime %s\n' "$fen" "$movetime"
            sleep "$(awk -v m="$movetime" 'BEGIN { print m / 1000 + 0.2 }')"
        done <<<"$fens"
        printf 'quit\n'
    } | "$stockfish" | awk '
        / nodes / && / time / { for (i = 1; i < NF; ++i) { if ($i == "nodes") n = $(i + 1); if ($i == "time") t = $(i + 1) } }
        /^bestmove/ { nodes += n; ms += t; n = 0; t = 0 }
        END { if (ms > 0) printf "%d", nodes * 1000 / ms }'
)
echo "ours 64-bit $ours64, 32-bit $ours32; stockfish classical $theirs nodes per second"
echo "ratio ours/stockfish: 64-bit $(ratio "$ours64" "$theirs") (target at least 2), 32-bit $(ratio "$ours32" "$theirs") (target at least 1.3)"

if [ -n "${BASELINE_BENCH:-}" ]; then
    echo "== bench nodes per second against $BASELINE_BENCH"
    bench_rate() { "$1" "$depth" | awk '/nodes per second/ { print $NF }'; }
    now_rate=$(bench_rate "$build/bench")
    old_rate=$(bench_rate "$BASELINE_BENCH")
    echo "now $now_rate, baseline $old_rate: ratio $(ratio "$now_rate" "$old_rate") (target at least 1.5)"
fi
