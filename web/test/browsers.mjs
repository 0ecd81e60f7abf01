// The browsers of the package's tests and figures, by their Debian names,
// started as the demo page's tests start them.
import { Launch_Browser } from '../demo/browser.mjs';

export const BROWSERS = ['chromium', 'firefox-esr'];

// The browser of that name, and a function that closes it and removes its profile.
export const Launch = (name) => Launch_Browser(name === 'firefox-esr' ? 'firefox' : name);
