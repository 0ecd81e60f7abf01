#!/bin/sh
# The engine under node-uci (npm), a UCI client library that waits for the
# last line of what has arrived to be exactly "uciok" or "readyok": uci,
# setoption, isready, a position, go depth 8, go nodes 100000 and quit, for
# each engine given (default build/engine64 and build/engine32;
# /usr/games/stockfish can be given beside them for comparison). It needs node
# and npm, and installs node-uci 1.3.4 into a temporary folder; make test-wasm
# runs it on the npm package's command.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$top/build/engine64" "$top/build/engine32"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm init -y >/dev/null && npm install --silent node-uci@1.3.4 >/dev/null)
cat > "$work/check.js" <<'JS'
const { Engine } = require('node-uci');
const NODES = 100000;
// Each search, run one after the other on one engine, and what the last
// line with a score must show: the depth reached, the count within 5 % of
// the node limit.
const searches = [
  { go: { depth: 8 }, ok: last => last.depth === 8 },
  { go: { nodes: NODES }, ok: last => last.nodes >= NODES / 2 && last.nodes <= NODES * 1.05 },
];
async function main(path) {
  const timer = setTimeout(() => { console.log('FAIL', path, ': no answer within 20 s'); process.exit(1); }, 20000);
  const engine = new Engine(path);
  await engine.init();
  await engine.setoption('Hash', '2');
  await engine.isready();
  await engine.position('startpos', ['e2e4', 'e7e5']);
  for (const { go, ok } of searches) {
    const result = await engine.go(go);
    const last = result.info.filter(i => i.score).pop();
    const pass = result.bestmove && last && ok(last);
    if (!pass) process.exitCode = 1;
    console.log(pass ? 'PASS' : 'FAIL', path, ': go', JSON.stringify(go), ': bestmove', result.bestmove,
                '; last info', JSON.stringify(last));
  }
  await engine.quit();
  clearTimeout(timer);
}
main(process.argv[2]).catch(e => { console.log('FAIL', process.argv[2], ':', e.message); process.exit(1); });
JS
status=0
for engine in "$@"; do
    # An absolute path, found from here before node runs in $work.
    path=$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")
    (cd "$work" && node check.js "$path") || status=1
done
exit $status
