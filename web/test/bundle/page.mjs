// A page of a project bundled by esbuild: the engine from the package's
// files in the folder that the page's ?base= names, or, without one, from
// where quarn.mjs would look for them. It shows the engine's reply to 1.e4,
// or why the engine did not start.
import { startEngine } from 'quarn';

const result = document.querySelector('#result');
function Show(text) {
  result.textContent = text;
  result.dataset.done = '';
}

async function Main() {
  const engine = await startEngine({ baseUrl: new URLSearchParams(location.search).get('base') || undefined });
  engine.onLine((line) => line.startsWith('bestmove') && Show(`1.e4: ${line} (${engine.isolated ? 'shared ring' : 'Asyncify'})`));
  engine.send('uci');
  engine.send('position startpos moves e2e4');
  engine.send('go depth 8');
}

Main().catch((error) => Show(error.message));
