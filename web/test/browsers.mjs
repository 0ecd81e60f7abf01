// Debian's chromium and firefox-esr for puppeteer-core, headless, each with
// a fresh profile of its own that goes with it.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { Browser_Arguments, Browser_Path } from '../demo/browser.mjs';

export const BROWSERS = ['chromium', 'firefox-esr'];

function Firefox_Path() {
  if (process.env.FIREFOX) return process.env.FIREFOX;
  try {
    return execFileSync('sh', ['-c', 'command -v firefox-esr || command -v firefox']).toString().trim();
  } catch {
    throw new Error('no firefox-esr on the PATH; set FIREFOX');
  }
}

// The browser of that name, and a function that closes it and removes its profile.
export async function Launch(name) {
  if (name === 'firefox-esr') {
    const browser = await puppeteer.launch({ browser: 'firefox', executablePath: Firefox_Path(), headless: true });
    return { browser, close: () => browser.close() };
  }
  const profile = mkdtempSync(join(tmpdir(), 'quarn-chromium-'));
  const browser = await puppeteer.launch({ executablePath: Browser_Path(), headless: true, args: Browser_Arguments(profile) });
  return { browser, close: () => browser.close().finally(() => rmSync(profile, { recursive: true, force: true })) };
}
