// Where the browser cannot run WebAssembly, the page loads the same core in plain JavaScript,
// and only then, and answers as before; where neither core starts, it says so in the form's
// place. And a tap made while a core is still on its way is not lost.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { calculate, choose, lookUp, serve, site, waitFor } from './site.mjs';
import { lacks, launch, problems, watchProblems } from './engines.mjs';

const browsers = new Map();
const servers = [];
after(async () => {
  await Promise.all([...browsers.values()].map(async (browser) => (await browser).close()));
  await Promise.all(servers.map((server) => server.stop()));
});
// One browser with WebAssembly, one without.
function browser(webAssembly = true) {
  if (!browsers.has(webAssembly))
    browsers.set(webAssembly, launch({ webAssembly }));
  return browsers.get(webAssembly);
}

// A page served by a server of its own, so that no worker or cache an earlier case left
// serves it what this one is denied. SENT: what the server sends in a file's place, a text,
// { body, type }, or null for a file it does not have; HELD: a file it keeps back until released.
async function open({ webAssembly, sent = {}, held }) {
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  const server = await serve(site, { async answer(path) {
    if (path === `/${held}`)
      await released;
    if (!(path in sent))
      return undefined;
    if (sent[path] === null)
      return { status: 404, body: '' };
    return sent[path].body ? sent[path]
      : { body: sent[path], type: path === '/' ? 'text/html; charset=utf-8' : undefined };
  } });
  servers.push(server);
  const tab = await (await browser(webAssembly)).newPage();
  watchProblems(tab);
  return { tab, server, release, loaded: tab.goto(server.url, { waitUntil: 'load' }) };
}

const page = readFileSync(`${site}/index.html`, 'utf8');
const coreMissing = '計算の部品を起動できませんでした。ページを読み込み直すか、別のブラウザーで開いて下さい。';
// The page as a browser without WebAssembly meets it: a script of the site's own that runs
// before any other takes it away.
const coreScript = '<script src="core.js"';
assert.ok(page.includes(coreScript));
const removeWebAssembly = {
  '/': page.replace(coreScript, `<script src="without-webassembly.js"></script>${coreScript}`),
  '/without-webassembly.js': 'delete globalThis.WebAssembly;',
};

// 写真's reading, in the same build as the core: the drawing as a photo, a tap in its middle.
async function photoReads(tab) {
  await tab.click('#photo');
  await waitFor(tab, () => document.getElementById('PhotoInstruction')?.textContent
    === '「写真を選ぶ…」で部品の写真を開くか、貼り付けて下さい。');
  await tab.evaluate(async () => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([await (await fetch('inductor.png')).blob()], 'inductor.png',
      { type: 'image/png' }));
    const input = document.getElementById('PhotoFile');
    input.files = transfer.files;
    input.dispatchEvent(new Event('change'));
  });
  await waitFor(tab, () => document.getElementById('PhotoInstruction').textContent
    === '1番目の印を押して下さい。');
  const { x, y, width, height } = await (await tab.$('#PhotoArea')).boundingBox();
  await tab.mouse.click(x + width / 2, y + height / 2);
  await waitFor(tab, () => document.getElementById('PhotoPick1').textContent.startsWith('1：'));
  await tab.keyboard.press('Escape');
  await waitFor(tab, () => !document.querySelector('dialog[open]'));
}

// webAssembly: the browser's; plain: whether the page loads the plain core.
const conditions = [
  { name: 'WebAssembly', plain: false },
  { name: 'WebAssembly removed from the page', sent: removeWebAssembly, plain: true },
  // Compiled from its bytes once the engine refuses to stream it.
  { name: 'the WebAssembly sent with a type other than application/wasm', plain: false,
    sent: { '/core.wasm': { body: readFileSync(`${site}/core.wasm`),
      type: 'application/octet-stream' } } },
  { name: 'a policy that forbids WebAssembly', plain: true,
    sent: { '/': page.replace(" 'wasm-unsafe-eval'", '') } },
  { name: 'a browser without WebAssembly', webAssembly: false, plain: true,
    skip: lacks('noWebAssembly') },
  { name: 'neither core', sent: { ...removeWebAssembly, '/core-plain.js': null }, plain: true,
    notice: coreMissing },
];

for (const { name, webAssembly, sent, plain, notice, skip } of conditions) {
  test(`${name}: ${notice ? 'the form says why it cannot work' : '計算 and 逆引き answer'}`,
    { skip }, async () => {
      const { tab, server, loaded } = await open({ webAssembly, sent });
      await loaded;
      if (notice) {
        await waitFor(tab, () => document.querySelector('.notice') !== null);
        assert.deepEqual(await tab.evaluate(() => ({
          client: document.querySelector('.client').innerText.trim(),
          reverse: document.getElementById('reverse').disabled,
        })), { client: notice, reverse: true });
      } else {
        await calculate(tab, ['黄', '紫', '金'], '4.7μＨです。');
        await lookUp(tab, '2.2m', '2.2ｍＨです。');
        assert.deepEqual(await tab.$$eval('select', (lists) => lists.map((list) => list.value)),
          ['赤', '赤', '赤']);
        await photoReads(tab);
      }
      assert.equal(server.requests.includes('/core-plain.js'), plain);
      assert.equal(server.requests.includes('/photo-plain.js'), !notice && plain);
      await tab.close();
    });
}

// held: the script the server keeps back until the test lets it go; early: whether 計算 takes
// the tap made meanwhile (and answers it once the core is there) or is shown disabled.
const late = [
  { name: 'the core late', held: 'core.js', early: false },
  { name: 'the plain core late', held: 'core-plain.js', sent: removeWebAssembly, early: true },
];

for (const { name, held, sent, early } of late) {
  test(`${name}: ${early ? 'a tap made meanwhile is answered' : '計算 is disabled meanwhile'}`,
    async () => {
      const { tab, release, loaded } = await open({ sent, held });
      await waitFor(tab, () => document.getElementById('Combo3') !== null);
      for (const [index, colour] of ['黄', '紫', '金'].entries())
        await choose(tab, `Combo${index + 1}`, colour);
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
      await tab.close();
    });
}

// An error while the page loads reaches the tests in every engine (in WebKit through the
// watcher the test server puts ahead of the page's scripts).
test('an error while the page loads is seen', async () => {
  const script = readFileSync(`${site}/makimakin.js`, 'utf8');
  const { tab, loaded } = await open({
    sent: { '/makimakin.js': `throw new Error('broken at load');\n${script}` } });
  await loaded;
  assert.match((await problems(tab)).join('\n'), /broken at load/);
  await tab.close();
});
