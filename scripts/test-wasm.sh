#!/bin/sh
# Runs the WebAssembly programs through the tests of the Linux ones, and
# the npm package where its users meet it. Expects `make all wasm` done;
# `make test-wasm` builds them first.
#
# - The protocol tests against build-wasm/engine.js under node, all of them:
#   Node keeps the engine's clock as Linux does. Each program gets a wrapper
#   of the Linux program's name in build-wasm/node/, which is also the
#   tests' tools folder.
# - perft of the standard positions and the bench signature.
# - The packed tarball installed into a scratch project: the node-uci client
#   drives its command through a search, and the package's JavaScript
#   interface through another.
# - The demo page's parts that need no browser under node's test runner, and
#   the page in chromium and firefox-esr with and without cross-origin
#   isolation, from the installed package; screenshots in build-wasm/screenshots/.
set -e
cd "$(dirname "$0")/.."
. scripts/program-tests.sh
wasm=$(pwd)/build-wasm

for name in engine perft bench; do
    wrap "$wasm/node" "$name" node "$wasm/$name.js"
done
mv "$wasm/node/engine" "$wasm/node/engine64"
protocol_tests "$wasm/node/engine64" "$wasm/node" "" '*'
perft_tests "$wasm/node/perft"
bench_tests "$wasm/node/bench"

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

echo "== demo page in node, chromium and firefox-esr"
(cd web/demo && npm ci --silent --no-audit --no-fund) || fail "installing the demo's libraries"
node --test web/demo/page.test.mjs || fail "the demo page's parts"
node web/demo/browser-test.mjs "$scratch/node_modules/quarn" "$wasm/screenshots" || fail "the demo page"

[ $failed -eq 0 ] && echo "The WebAssembly programs pass the tests of the Linux ones; the package works in Node and in chromium."
exit $failed
