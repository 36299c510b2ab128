// Offline and from disk: the worker keeps the site after the first visit and serves it with
// the server gone; a new release takes over whole on a later visit; the unpacked zip works
// as files, without a worker. And nothing is asked of any other host, nor any inline
// script run.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { calculate, serve, site, waitFor } from './site.mjs';
import { lacks, launch, problems, watchProblems } from './engines.mjs';

const work = mkdtempSync(`${tmpdir()}/makimakin-web-`);
let browser;
const servers = [];
before(async () => { browser = await launch(); });
after(async () => {
  await browser?.close();
  await Promise.all(servers.map((server) => server.stop()));
  rmSync(work, { recursive: true, force: true });
});

async function start(folder, port) {
  const server = await serve(folder, { port });
  servers.push(server);
  return server;
}

async function open(url) {
  const page = await browser.newPage();
  watchProblems(page);
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

const calculates = (page) => calculate(page, ['黄', '紫', '金'], '4.7μＨです。');

// Which release the page and what it fetches now come from, by the mark each file carries.
function release(page) {
  return page.evaluate(async () => ({
    page: document.querySelector('meta[name=release]')?.content ?? 'first',
    style: (await (await fetch('makimakin.css')).text()).includes('release: second')
      ? 'second' : 'first',
    script: (await (await fetch('makimakin.js')).text()).includes('release: second')
      ? 'second' : 'first',
    caches: await caches.keys(),
  }));
}

test('offline after the first visit, and a new release replaces the old one whole', async () => {
  const first = `${work}/first`;
  cpSync(site, first, { recursive: true });
  let server = await start(first);
  const { url, port } = server;

  const visit = await open(url);
  await visit.evaluate(() => navigator.serviceWorker.ready);
  assert.deepEqual(await visit.evaluate((own) => performance.getEntriesByType('resource')
    .map((entry) => entry.name).filter((name) => !name.startsWith(own) && !name.startsWith('data:')),
  url), [], 'nothing from another host');
  assert.deepEqual(await problems(visit), []);
  // The policy lets no inline script run.
  await visit.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true';
    document.body.append(script);
  });
  assert.equal(await visit.evaluate(() => window.inlineRan ?? 'not run'), 'not run');
  await visit.close();

  await server.stop();
  const offline = await open(url);
  assert.ok(await offline.evaluate(() => navigator.serviceWorker.controller !== null));
  await calculates(offline);
  await offline.close();

  // The second release: every file marked, the worker's cache named anew.
  const second = `${work}/second`;
  cpSync(first, second, { recursive: true });
  const mark = (file, from, to) =>
    writeFileSync(`${second}/${file}`, readFileSync(`${second}/${file}`, 'utf8').replace(from, to));
  mark('index.html', '<title>', '<meta name="release" content="second">\n<title>');
  mark('makimakin.css', /^/, '/* release: second */\n');
  mark('makimakin.js', /^/, '// release: second\n');
  mark('sw.js', /\bCACHE\s*=\s*(["'])[^"']*\1/, 'CACHE = "makimakin-second"');
  server = await start(second, port);

  // The visit that finds it is still the first release, throughout, while the second one
  // waits, filled in full.
  const finding = await open(url);
  await waitFor(finding, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.waiting?.state === 'installed';
  });
  const firstCache = (await release(finding)).caches.find((name) => name !== 'makimakin-second');
  assert.deepEqual(await release(finding), {
    page: 'first', style: 'first', script: 'first', caches: [firstCache, 'makimakin-second'].sort(),
  });
  await finding.close();

  // Once no page of the first is open, the next visit is the second, throughout.
  const next = await open(url);
  for (let attempt = 0; (await release(next)).page !== 'second' && attempt < 50; ++attempt)
    await next.reload({ waitUntil: 'load' });
  assert.deepEqual(await release(next), {
    page: 'second', style: 'second', script: 'second', caches: ['makimakin-second'],
  });
  await server.stop();
  await next.reload({ waitUntil: 'load' });
  await calculates(next);
  await next.close();
});

// 写真's box opens with its reading started: its instruction comes from the reading.
async function photoReads(page) {
  await page.click('#photo');
  await waitFor(page, () => document.getElementById('PhotoInstruction')?.textContent
    === '「写真を選ぶ…」で部品の写真を開くか、貼り付けて下さい。');
  await page.keyboard.press('Escape');
  await waitFor(page, () => !document.querySelector('dialog[open]'));
}

test('写真 offline once it has been used', async () => {
  const copy = `${work}/photo`;
  cpSync(site, copy, { recursive: true });
  const server = await start(copy);
  const visit = await open(server.url);
  await visit.evaluate(() => navigator.serviceWorker.ready);
  // Reloaded, so that the worker serves the page and keeps what it then asks for.
  await visit.reload({ waitUntil: 'load' });
  await photoReads(visit);
  await visit.close();
  await server.stop();
  const offline = await open(server.url);
  await photoReads(offline);
  assert.deepEqual(await problems(offline), []);
  await offline.close();
});

test('the unpacked zip, opened from disk', async () => {
  const unpacked = `${work}/unpacked`;
  execFileSync('python3', ['-m', 'zipfile', '-e', process.env.MAKIMAKIN_WEB_ZIP, unpacked]);
  const page = await open(`file://${unpacked}/index.html`);
  await calculates(page);
  assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
  await photoReads(page);
  assert.deepEqual(await problems(page), []);
  await page.close();
});

// Without WebAssembly the worker keeps the plain core as well: at once where the worker has
// no WebAssembly either, else once a page it serves has asked for the plain core.
const withoutWebAssembly = [
  { name: 'in a browser without WebAssembly', webAssembly: false, pageOnly: false, visits: 1,
    skip: lacks('noWebAssembly') },
  { name: 'with WebAssembly removed from the page', webAssembly: true, pageOnly: true, visits: 2,
    skip: lacks('scriptFirst') },
];
for (const { name, webAssembly, pageOnly, visits, skip } of withoutWebAssembly) {
  test(`offline ${name}`, { skip }, async () => {
    const plainBrowser = await launch({ webAssembly });
    const server = await start(site);
    const visit = async () => {
      const page = await plainBrowser.newPage();
      if (pageOnly)
        await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
      await page.goto(server.url, { waitUntil: 'load' });
      await page.evaluate(() => navigator.serviceWorker.ready);
      return page;
    };
    try {
      for (let i = 0; i < visits; ++i)
        await (await visit()).close();
      await server.stop();
      const offline = await visit();
      if (!webAssembly)
        assert.equal(await offline.evaluate(() => typeof WebAssembly), 'undefined');
      await calculates(offline);
    } finally {
      await plainBrowser.close();
    }
  });
}
