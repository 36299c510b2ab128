// Where the browser cannot run WebAssembly, the page loads the same core in plain JavaScript,
// and only then, and answers as before; where neither core starts, it says so in the form's
// place.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { calculate, launch, serve, site, waitFor } from './site.mjs';

const server = await serve(site);
const browsers = new Map();
after(async () => {
  await Promise.all([...browsers.values()].map(async (browser) => (await browser).close()));
  await server.stop();
});
// One browser for each set of Chromium's arguments.
function browser(args) {
  const key = args.join(' ');
  if (!browsers.has(key))
    browsers.set(key, launch({ args }));
  return browsers.get(key);
}

const page = readFileSync(`${site}/index.html`, 'utf8');
const coreMissing = '計算の部品を起動できませんでした。ページを読み込み直すか、別のブラウザーで開いて下さい。';

// args: Chromium's; without: what the page is denied; plain: whether it loads the plain core.
const conditions = [
  { name: 'WebAssembly', args: [], without: [], plain: false },
  { name: 'WebAssembly removed from the page', args: [], without: ['WebAssembly'], plain: true },
  { name: 'a policy that forbids WebAssembly', args: [], without: ['wasm-unsafe-eval'],
    plain: true },
  { name: 'a JIT-less browser', args: ['--js-flags=--jitless'], without: [], plain: true },
  { name: 'neither core', args: [], without: ['WebAssembly', 'core-plain.js'], plain: true,
    notice: coreMissing },
];

for (const { name, args, without, plain, notice } of conditions) {
  test(`${name}: ${notice ? 'the form says why it cannot work' : '計算 and 逆引き answer'}`,
    async () => {
      // A context of its own, without the worker an earlier page left, which would serve
      // the files past what this page is denied.
      const context = await (await browser(args)).createBrowserContext();
      const tab = await context.newPage();
      const requested = [];
      await tab.setRequestInterception(true);
      tab.on('request', (request) => {
        const path = new URL(request.url()).pathname;
        requested.push(path);
        if (path === '/' && without.includes('wasm-unsafe-eval')) {
          request.respond({ contentType: 'text/html; charset=utf-8',
            body: page.replace(" 'wasm-unsafe-eval'", '') });
        } else if (without.includes(path.slice(1))) {
          request.abort();
        } else {
          request.continue();
        }
      });
      if (without.includes('WebAssembly'))
        await tab.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
      await tab.goto(server.url, { waitUntil: 'load' });
      if (notice) {
        await waitFor(tab, () => document.querySelector('.notice'));
        assert.deepEqual(await tab.evaluate(() => ({
          client: document.querySelector('.client').innerText.trim(),
          reverse: document.getElementById('reverse').disabled,
        })), { client: notice, reverse: true });
      } else {
        await calculate(tab, ['黄', '紫', '金'], '4.7μＨです。');
        await tab.click('#reverse');
        await waitFor(tab, () => document.getElementById('ReverseBox').open);
        await tab.keyboard.type('2.2m');
        await tab.keyboard.press('Enter');
        await waitFor(tab, () => document.getElementById('Label1').textContent === '2.2ｍＨです。');
        assert.deepEqual(await tab.$$eval('select', (lists) => lists.map((list) => list.value)),
          ['赤', '赤', '赤']);
      }
      assert.equal(requested.includes('/core-plain.js'), plain);
      await context.close();
    });
}
