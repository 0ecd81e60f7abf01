#!/bin/sh
# Runs the WebAssembly programs through the tests of the Linux ones, and
# the npm package where its users meet it. Expects `make all wasm` done;
# `make test-wasm` builds them first.
#
# - The protocol tests against build-wasm/engine.js under node, all of them:
#   Node keeps the engine's clock as Linux does. Each program gets a wrapper
#   of the Linux program's name in build-wasm/node/, which is also the
#   tests' tools folder.
# - perft of the standard positions and the bench signature; a program
#   that ends while its input thread starts.
# - The packed tarball installed into a scratch project: the node-uci client
#   drives its command through a search, and the package's JavaScript
#   interface through another; copies of the package with a file missing or
#   broken, in Node (web/test/node-test.mjs).
# - The package's types: TypeScript --module nodenext on an ES module and a
#   CommonJS program, both then run, the second as the oldest Node that the
#   package admits would run it (no require of ES modules).
# - The demo page's parts that need no browser under node's test runner, and
#   the page in chromium and firefox-esr with and without cross-origin
#   isolation, from the installed package, its clocks, its looks, its kept
#   games, its review, its side lines, premoves and rematch and its dead
#   ends at three sizes (web/demo/*-test.mjs); the package's interface, its
#   failures and an esbuild bundle in chromium and firefox-esr
#   (web/test/package-test.mjs); screenshots in build-wasm/screenshots/.
set -e
cd "$(dirname "$0")/.."
. scripts/program-tests.sh
wasm=$(pwd)/build-wasm

for name in engine perft bench book_subset; do
    wrap "$wasm/node" "$name" node "$wasm/$name.js"
done
mv "$wasm/node/engine" "$wasm/node/engine64"
protocol_tests "$wasm/node/engine64" "$wasm/node" "" '*'
perft_tests "$wasm/node/perft"
bench_tests "$wasm/node/bench"

# A program that ends at once, its input a pipe, ends while its input
# thread is still starting: 200 such ends, each with the program's status.
echo "== 200 ends as the input thread starts"
ends=""
for run in $(seq 200); do
    status=0
    printf '' | "$wasm/node/engine64" bench 0 >/dev/null 2>&1 || status=$?
    [ "$status" -eq 2 ] || ends="$ends $status"
done
[ -z "$ends" ] || fail "bench 0 under node ended with status$ends, not 2"

echo "== npm package: $(basename "$wasm"/quarn-*.tgz)"
scratch=$wasm/scratch
rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$scratch" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund "$wasm"/quarn-*.tgz) ||
    fail "installing the package"
tools/node_uci_check.sh "$scratch/node_modules/.bin/quarn" || fail "node-uci with the package's command"
cat > "$scratch/api.mjs" <<'JS'
import { startEngine } from 'quarn';
const engine = await startEngine();
const timer = setTimeout(() => { console.log('FAIL: no bestmove within 20 s'); process.exit(1); }, 20000);
engine.onLine((line) => {
  if (line === 'uciok') {
    engine.send('position startpos moves e2e4');
    engine.send('go depth 6');
  }
  if (line.startsWith('bestmove')) engine.quit().then((status) => {
    clearTimeout(timer);
    console.log(`PASS interface: ${line}, exit status ${status}`);
  });
});
engine.send('uci');
JS
(cd "$scratch" && node api.mjs) || fail "the package's interface in Node"
(cd web/test && npm ci --silent --no-audit --no-fund) || fail "installing the package tests' tools"
node web/test/node-test.mjs "$scratch/node_modules/quarn" "$scratch" || fail "the package's failures in Node"

echo "== the package's types"
cp -r web/test/types "$scratch/types"
web/test/node_modules/.bin/tsc -p "$scratch/types" || fail "tsc --module nodenext on the package's consumers"
old_node=""
node --no-experimental-require-module -e 0 2>/dev/null && old_node="--no-experimental-require-module"
node "$scratch/types/out/consumer.mjs" || fail "the TypeScript ES module program"
node $old_node "$scratch/types/out/consumer.cjs" || fail "the TypeScript CommonJS program"

echo "== demo page in node, chromium and firefox-esr"
(cd web/demo && npm ci --silent --no-audit --no-fund) || fail "installing the demo's libraries"
# The page's parts under node, and its browser tests in four runs at the
# same time, the clocks' (the longest) beside the others one after another,
# in each browser, and beside them the package's test; each log is shown
# whole once all are done.
{ node --test web/demo/*.test.mjs || echo "FAILED: the demo page's parts"; } >"$wasm/page-parts.log" 2>&1 &
# page_tests BROWSER TEST...
page_tests() {
    browser=$1
    shift
    for test in "$@"; do
        node "web/demo/$test.mjs" "$scratch/node_modules/quarn" "$wasm/screenshots" "$browser" ||
            echo "FAILED: the demo page's $test in $browser"
    done
}
page_logs="page-parts"
for browser in chromium firefox; do
    page_tests $browser clock-browser-test >"$wasm/page-$browser-clocks.log" 2>&1 &
    page_tests $browser browser-test looks-browser-test kept-browser-test review-browser-test lines-browser-test \
        dead-end-test >"$wasm/page-$browser.log" 2>&1 &
    page_logs="$page_logs page-$browser-clocks page-$browser"
done
{ node web/test/package-test.mjs "$scratch/node_modules/quarn" "$scratch" "$wasm/screenshots" ||
    echo "FAILED: the package in the browsers"; } >"$wasm/package-browsers.log" 2>&1 &
wait
for log in $page_logs package-browsers; do
    echo "== $log"
    cat "$wasm/$log.log"
    ! grep -q '^FAILED' "$wasm/$log.log" || failed=1
done

[ $failed -eq 0 ] && echo "The WebAssembly programs pass the tests of the Linux ones; the package works in Node, TypeScript, chromium and firefox-esr."
exit $failed
