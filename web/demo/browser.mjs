// Debian's chromium and firefox-esr for puppeteer-core: $CHROMIUM or
// $FIREFOX, or the program on the PATH, headless, with a fresh profile and
// nothing that reaches the network.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const PROGRAMS = { chromium: ['CHROMIUM', 'chromium', 'chromium-browser'], firefox: ['FIREFOX', 'firefox-esr', 'firefox'] };

export function Browser_Path(name = 'chromium') {
  const [variable, ...programs] = PROGRAMS[name];
  if (process.env[variable]) return process.env[variable];
  for (const program of programs) {
    try {
      return execFileSync('sh', ['-c', `command -v ${program}`]).toString().trim();
    } catch {}
  }
  throw new Error(`no ${programs.join(' or ')} on the PATH; set ${variable}`);
}

// The sandbox needs a user other than root.
export function Browser_Arguments(profile) {
  return ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];
}

// Starts the browser called name ('chromium' or 'firefox'), firefox with
// firefoxPrefs besides; close() ends it and removes its profile.
export async function Launch_Browser(name, firefoxPrefs = {}) {
  if (name === 'firefox') {
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: Browser_Path(name), headless: true,
      extraPrefsFirefox: { 'network.captive-portal-service.enabled': false, 'app.update.enabled': false, ...firefoxPrefs },
    });
    return { browser, close: () => browser.close() };
  }
  const profile = mkdtempSync(join(tmpdir(), 'quarn-chromium-'));
  const browser = await puppeteer.launch({ executablePath: Browser_Path(name), headless: true, args: Browser_Arguments(profile) });
  return { browser, close: async () => (await browser.close(), rmSync(profile, { recursive: true, force: true })) };
}
