// Where the browser cannot run WebAssembly, the page loads the same core in plain JavaScript,
// and only then, and answers as before; where neither core starts, it says so in the form's
// place. And a tap made while a core is still on its way is not lost.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { calculate, lookUp, serve, site, waitFor } from './site.mjs';
import { knownFailure, lacks, launch } from './engines.mjs';

const server = await serve(site);
const browsers = new Map();
after(async () => {
  await Promise.all([...browsers.values()].map(async (browser) => (await browser).close()));
  await server.stop();
});
// One browser with WebAssembly, one without; each page in a context of its own.
function browser(webAssembly = true) {
  if (!browsers.has(webAssembly))
    browsers.set(webAssembly, launch({ webAssembly }).then(({ puppeteer }) => puppeteer));
  return browsers.get(webAssembly);
}
// Each case holds back or alters what the server sends, or runs a script before the page's.
const skip = lacks('scriptFirst');

const page = readFileSync(`${site}/index.html`, 'utf8');
const coreMissing = '計算の部品を起動できませんでした。ページを読み込み直すか、別のブラウザーで開いて下さい。';

// webAssembly: the browser's; without: what the page is denied; plain: whether it loads the
// plain core.
const conditions = [
  { name: 'WebAssembly', without: [], plain: false },
  { name: 'WebAssembly removed from the page', without: ['WebAssembly'], plain: true },
  { name: 'a policy that forbids WebAssembly', without: ['wasm-unsafe-eval'], plain: true },
  { name: 'a browser without WebAssembly', webAssembly: false, without: [], plain: true },
  { name: 'neither core', without: ['WebAssembly', 'core-plain.js'], plain: true,
    notice: coreMissing },
];

for (const { name, webAssembly, without, plain, notice } of conditions) {
  test(`${name}: ${notice ? 'the form says why it cannot work' : '計算 and 逆引き answer'}`,
    { skip, ...(notice ? knownFailure({ firefox: 'no notice within 10 s where the plain core is '
      + 'refused through request interception (with WebAssembly off and the file missing from '
      + 'the server, the notice does replace the form)' }) : {}) }, async () => {
      // A context of its own, without the worker an earlier page left, which would serve
      // the files past what this page is denied.
      const context = await (await browser(webAssembly)).createBrowserContext();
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
          request.respond({ status: 404, body: '' });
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
        await lookUp(tab, '2.2m', '2.2ｍＨです。');
        assert.deepEqual(await tab.$$eval('select', (lists) => lists.map((list) => list.value)),
          ['赤', '赤', '赤']);
      }
      assert.equal(requested.includes('/core-plain.js'), plain);
      await context.close();
    });
}

// held: the script the server keeps back until the test lets it go; early: whether 計算 takes
// the tap made meanwhile (and answers it once the core is there) or is shown disabled.
const late = [
  { name: 'the core late', held: 'core.js', without: [], early: false },
  { name: 'the plain core late', held: 'core-plain.js', without: ['WebAssembly'], early: true },
];

for (const { name, held, without, early } of late) {
  test(`${name}: ${early ? 'a tap made meanwhile is answered' : '計算 is disabled meanwhile'}`,
    { skip }, async () => {
      const context = await (await browser()).createBrowserContext();
      const tab = await context.newPage();
      let release;
      const released = new Promise((resolve) => { release = resolve; });
      await tab.setRequestInterception(true);
      tab.on('request', async (request) => {
        if (new URL(request.url()).pathname === `/${held}`)
          await released;
        request.continue();
      });
      if (without.includes('WebAssembly'))
        await tab.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
      const loaded = tab.goto(server.url, { waitUntil: 'load' });
      await tab.waitForSelector('#Combo3');
      for (const [list, colour] of [['Combo1', '黄'], ['Combo2', '紫'], ['Combo3', '金']])
        await tab.select(`#${list}`, colour);
      if (early)
        await waitFor(tab, () => !document.getElementById('Command1').disabled);
      assert.equal(await tab.$eval('#Command1', (button) => button.disabled), !early);
      await tab.click('#Command1');
      assert.equal(await tab.$eval('#Label1', (label) => label.textContent), '');
      release();
      await loaded;
      assert.deepEqual(await tab.$$eval('[id^=Mark]', (marks) =>
        marks.map((mark) => mark.dataset.colour)), ['黄', '紫', '金'], 'the marks show the colours');
      if (!early)
        await tab.click('#Command1');
      await waitFor(tab, () => document.getElementById('Label1').textContent === '4.7μＨです。');
      assert.equal(await tab.evaluate(() => document.querySelector('dialog[open]')), null);
      await context.close();
    });
}
