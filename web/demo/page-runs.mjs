// The runs of a page test: each browser, with and without the cross-origin
// isolation headers, at 1280x800, 390x844 and 844x390 (SIZE=desktop, phone
// or landscape runs that size alone), a new page in a context of its own for
// each run. A line PASS or FAIL a run, with a screenshot of the page where
// it failed.
import { join } from 'node:path';
import { Launch_Browser } from './browser.mjs';
import { Serve } from './serve.mjs';

const SIZES = [['desktop', { width: 1280, height: 800 }], ['phone', { width: 390, height: 844 }], ['landscape', { width: 844, height: 390 }]];

// Runs test(page, shot, size, { browser, viewport, url, run }) in each run on
// the page at path once its engine is ready, after prepare(page, name)
// before the page loads, in browsers started with firefoxPrefs besides the
// usual ones (firefox takes some settings only at its start); test resolves
// with a summary for the PASS line, and shot(page, step, part) saves a
// screenshot named after the run and the step, from the top of the page
// and its panel, or with the part (a selector) scrolled into view, of the
// whole page at the sizes wholePage names (in landscape, where the board
// alone fills the window, by default). Resolves with true when every run
// passed.
export async function runPageTest({
  what, engineFolder, output, browsers, path = '/', wholePage = ['landscape'], firefoxPrefs = {},
  prepare = async () => {}, test,
}) {
  let passed = true;
  for (const name of browsers) {
    const { browser, close } = await Launch_Browser(name, firefoxPrefs);
    try {
      for (const isolated of [true, false]) {
        const server = await Serve(engineFolder, 0, isolated);
        const url = `http://127.0.0.1:${server.address().port}/`;
        for (const [size, viewport] of SIZES.filter(([s]) => !process.env.SIZE || s === process.env.SIZE)) {
          const run = `${name}-${isolated ? 'isolated' : 'not-isolated'}-${size}`;
          // A context of its own, as a first visit: nothing kept by the last run's page.
          const context = await browser.createBrowserContext();
          const page = await context.newPage();
          const problems = [];
          page.on('pageerror', (error) => problems.push(error.message));
          page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
          let last = '';
          const shot = async (page, step, part = null) => {
            last = step;
            await page.evaluate((part) => {
              document.activeElement?.blur();
              window.scrollTo(0, 0);
              document.getElementById('panel').scrollTo(0, 0);
              if (part) document.querySelector(part).scrollIntoView({ block: 'nearest' });
            }, part);
            await page.screenshot({ path: join(output, `${run}-${step}.png`), fullPage: wholePage.includes(size) });
          };
          const began = Date.now();
          try {
            await page.setViewport(viewport);
            await prepare(page, name);
            await page.goto(new URL(path, url).href);
            await page.waitForSelector('#engine[data-uciok-milliseconds]', { timeout: 60000 });
            const summary = await test(page, shot, size, { browser, viewport, url, run });
            if (problems.length) throw new Error(`the page reported: ${problems.join('; ')}`);
            console.log(`PASS ${run} ${what} (${Math.round((Date.now() - began) / 1000)} s): ${summary}`);
          } catch (error) {
            console.log(`FAIL ${run} ${what}${last && ` after the screenshot ${last}`}: ${error.message}`);
            await page.screenshot({ path: join(output, `${run}-${what.replaceAll(' ', '-')}-failed.png`), fullPage: true }).catch(() => {});
            passed = false;
          } finally {
            await context.close();
          }
        }
        server.close();
      }
    } finally {
      await close();
    }
  }
  return passed;
}

// Runs the parts of a test that opens pages of its own, in each browser
// with and without the isolation headers: parts({ browser, name, isolated,
// port, shot }) gives its [part, test] pairs, test resolving with a summary
// for the PASS line; shot(page, step, fullPage) saves a screenshot named
// by shotName(run, step). Resolves with true when every part passed.
export async function runPageParts({
  browsers, engineFolder, output, parts,
  runName = (name, isolated) => `${name}-${isolated ? 'isolated' : 'not-isolated'}`, shotName = (run, step) => `${run}-${step}`,
}) {
  let passed = true;
  for (const name of browsers) {
    const { browser, close } = await Launch_Browser(name);
    try {
      for (const isolated of [true, false]) {
        const run = runName(name, isolated);
        const server = await Serve(engineFolder, 0, isolated);
        let last = '';
        const shot = (page, step, fullPage = false) => ((last = step), page.screenshot({ path: join(output, `${shotName(run, step)}.png`), fullPage }));
        for (const [part, test] of parts({ browser, name, isolated, port: server.address().port, shot })) {
          last = '';
          const began = Date.now();
          try {
            const summary = await test();
            console.log(`PASS ${run} ${part} (${Math.round((Date.now() - began) / 1000)} s): ${summary}`);
          } catch (error) {
            console.log(`FAIL ${run} ${part}${last && ` after the screenshot ${last}`}: ${error.message}`);
            passed = false;
          }
        }
        server.close();
      }
    } finally {
      await close();
    }
  }
  return passed;
}
