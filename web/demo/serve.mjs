// Serves the demo page on 127.0.0.1: the page, its npm libraries and the
// engine's package files, with the cross-origin isolation headers that give
// the engine its shared input ring unless asked not to.
// Usage: node serve.mjs ENGINE_FOLDER [PORT] [--not-isolated]
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png',
};

// The file of a request's path, or null for a path that leaves its folder.
function File_Of(url, engineFolder) {
  const path = normalize(decodeURIComponent(new URL(url, 'http://host').pathname));
  if (path.includes('..')) return null;
  if (path.startsWith('/engine/')) return join(engineFolder, path.slice('/engine/'.length));
  if (path.startsWith('/node_modules/')) return join(here, path);
  return join(here, path === '/' ? 'index.html' : path);
}

// stall(path), when given, names the requests whose answer begins and never
// ends, as a download over a link that has died.
export function Serve(engineFolder, port, isolated, stall = () => false) {
  const server = createServer((request, response) => {
    const file = File_Of(request.url, engineFolder);
    let found = false;
    try {
      found = file !== null && statSync(file).isFile();
    } catch {}
    if (!found) {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    response.writeHead(200, headers);
    if (stall(new URL(request.url, 'http://host').pathname)) return response.write(readFileSync(file).subarray(0, 100));
    createReadStream(file).pipe(response);
  });
  // A stalled answer would keep close() waiting.
  const close = server.close.bind(server);
  server.close = () => (server.closeAllConnections(), close());
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [engineFolder, port = '8018'] = process.argv.slice(2).filter((arg) => !arg.startsWith('--'));
  const isolated = !process.argv.includes('--not-isolated');
  const server = await Serve(engineFolder, Number(port), isolated);
  console.log(`http://127.0.0.1:${server.address().port}/ (${isolated ? 'cross-origin isolated' : 'not isolated'})`);
}
