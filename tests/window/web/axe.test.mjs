// axe-core over the page in each of its states: at start, with a result, with each box
// open, where no core can start, and on a phone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { calculate, suiteBrowser, waitFor } from './site.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const suite = suiteBrowser();

// Through the DevTools protocol, which the page's policy does not govern.
async function violations(page) {
  const found = await page.evaluate(async (source) => {
    if (!window.axe)
      (0, eval)(source);
    const results = await window.axe.run(document);
    return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
  }, axeSource);
  return found;
}

// Each state is reached from the loaded page; one that needs the page changed before it
// loads has a prepare step as well.
const states = {
  'at start': async () => {},
  'with a result': (page) => calculate(page, ['黒', '黒', '黒'], '0μＨです。'),
  'with the warning open': async (page) => {
    await page.click('#Command1');
    await waitFor(page, () => document.getElementById('MissingSelectionBox').open);
  },
  'with the About box open': async (page) => {
    await page.click('#ver');
    await waitFor(page, () => document.getElementById('AboutBox').open);
  },
  'with the 逆引き box open': async (page) => {
    await page.click('#reverse');
    await waitFor(page, () => document.getElementById('ReverseBox').open);
  },
  'with the 逆引き message open': async (page) => {
    await page.click('#reverse');
    await waitFor(page, () => document.getElementById('ReverseBox').open);
    await page.keyboard.type('abc');
    await page.keyboard.press('Enter');
    await waitFor(page, () => document.getElementById('ReverseMessageBox').open);
  },
  'with neither core': Object.assign(
    (page) => waitFor(page, () => document.querySelector('.notice')),
    {
      prepare: async (page) => {
        await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
        await page.setRequestInterception(true);
        page.on('request', (request) => (request.url().endsWith('/core-plain.js')
          ? request.abort() : request.continue()));
      },
    }),
};

for (const [viewport, size] of [['desktop', { width: 800, height: 600 }],
  ['phone', { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]]) {
  for (const [state, reach] of Object.entries(states)) {
    test(`no violation ${state}, ${viewport}`, async () => {
      // A context of its own: no worker of an earlier page serves this one. Chromium may
      // still be closing the last one and refuse the first request for a new one.
      const create = () => suite.browser.puppeteer.createBrowserContext();
      const context = await create().catch(create);
      const page = await context.newPage();
      await page.setViewport(size);
      await reach.prepare?.(page);
      await page.goto(suite.server.url, { waitUntil: 'load' });
      await reach(page);
      assert.deepEqual(await violations(page), []);
      await context.close();
    });
  }
}
