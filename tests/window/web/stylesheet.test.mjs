// The style sheet the site ships is minified: it must style the page exactly as the style
// sheet as written does. Every element's computed style is compared, on a desktop and on a
// phone, in the light and dark schemes and in forced colours, with a box open.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { serve, site, waitFor } from './site.mjs';
import { launch } from './engines.mjs';

const written = readFileSync(process.env.MAKIMAKIN_WRITTEN_CSS, 'utf8');
const servers = {};
let browser;
before(async () => {
  servers.shipped = await serve(site);
  servers.written = await serve(site, {
    answer: (path) => (path === '/makimakin.css' ? { body: written } : undefined) });
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await Promise.all(Object.values(servers).map((server) => server.stop()));
});

async function styles(url, viewport, media) {
  const page = await browser.newPage(viewport);
  await (await page.createCDPSession()).send('Emulation.setEmulatedMedia', { features: media });
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(page, () => !document.getElementById('ver').disabled);
  await page.click('#ver');
  await waitFor(page, () => document.getElementById('AboutBox').open);
  // The pointer off the menu: whether the command under it shows its hover yet is a matter of
  // frames, not of the style sheet.
  await page.mouse.move(799, 599);
  await page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(resolve));
  }));
  const all = await page.evaluate(() => [...document.querySelectorAll('*')].map((element) => {
    const style = getComputedStyle(element);
    return [`${element.tagName} ${element.id} ${element.getAttribute('class') ?? ''}`,
      // A custom property's value is its text, whose spaces the minifier may fold.
      Object.fromEntries([...style].map((name) => [name, name.startsWith('--')
        ? style.getPropertyValue(name).replace(/\s+/g, ' ').trim()
        : style.getPropertyValue(name)]))];
  }));
  await page.close();
  return all;
}

const viewports = [['desktop', { width: 800, height: 600 }],
  ['phone', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]];
const schemes = [['light', [{ name: 'prefers-color-scheme', value: 'light' }]],
  ['dark', [{ name: 'prefers-color-scheme', value: 'dark' }]],
  ['forced colours', [{ name: 'forced-colors', value: 'active' }]]];

for (const [device, viewport] of viewports) {
  for (const [scheme, media] of schemes) {
    test(`${device}, ${scheme}: every element styled as the written style sheet styles it`,
      async () => {
        const shipped = await styles(servers.shipped.url, viewport, media);
        const asWritten = await styles(servers.written.url, viewport, media);
        assert.deepEqual(shipped.map(([element]) => element), asWritten.map(([element]) => element));
        const differences = shipped.flatMap(([element, style], index) => Object.keys(style)
          .filter((name) => style[name] !== asWritten[index][1][name])
          .map((name) => `${element}: ${name} ${style[name]} (written: ${asWritten[index][1][name]})`));
        assert.deepEqual(differences, []);
      });
  }
}
