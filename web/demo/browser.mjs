// Debian's chromium for puppeteer-core: $CHROMIUM, or chromium on the PATH,
// headless, with a fresh profile and nothing that reaches the network.
import { execFileSync } from 'node:child_process';

export function Browser_Path() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on the PATH; set CHROMIUM');
}

// The sandbox needs a user other than root.
export function Browser_Arguments(profile) {
  return ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];
}
