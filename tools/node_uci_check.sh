#!/bin/sh
# The engine under node-uci (npm), a UCI client library that waits for the
# last line of what has arrived to be exactly "uciok" or "readyok": uci,
# setoption, isready, a position, go depth 8 and quit, for each engine
# given (default build/engine64 and build/engine32). It needs node and npm,
# and installs node-uci 1.3.4 into a temporary folder; make test-wasm runs
# it on the npm package's command.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$top/build/engine64" "$top/build/engine32"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm init -y >/dev/null && npm install --silent node-uci@1.3.4 >/dev/null)
cat > "$work/check.js" <<'JS'
const { Engine } = require('node-uci');
async function main(path) {
  const timer = setTimeout(() => { console.log('FAIL', path, ': no answer within 20 s'); process.exit(1); }, 20000);
  const engine = new Engine(path);
  await engine.init();
  await engine.setoption('Hash', '2');
  await engine.isready();
  await engine.position('startpos', ['e2e4', 'e7e5']);
  const result = await engine.go({ depth: 8 });
  const last = result.info.filter(i => i.score).pop();
  await engine.quit();
  clearTimeout(timer);
  console.log('PASS', path, ': bestmove', result.bestmove, '; last info', JSON.stringify(last));
}
main(process.argv[2]).catch(e => { console.log('FAIL', process.argv[2], ':', e.message); process.exit(1); });
JS
status=0
for engine in "$@"; do
    (cd "$work" && node check.js "$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")") || status=1
done
exit $status
