// The page with each common Japanese face of Android and Linux as the only one, through a
// private fontconfig set (the end-to-end tests' fonts.sh unpacks Debian's packages; nothing
// is installed): the form uses the face, and no text is cut, at 1x and on a phone.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { calculate, launch, serve, site, source } from './site.mjs';

const fonts = process.env.MAKIMAKIN_WEB_FONTS;
const latin = 'fonts-dejavu-core';

function fontSet(packages) {
  execFileSync('bash', [`${source}/tests/e2e/fonts.sh`, fonts, ...packages, latin],
    { stdio: 'inherit', timeout: 900000 });
  const folder = `${fonts}/sets/web-${packages.join('+')}`;
  mkdirSync(folder, { recursive: true });
  const dirs = [...packages, latin].map((p) => `<dir>${fonts}/${p}</dir>`).join('');
  writeFileSync(`${folder}/fonts.conf`, '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM '
    + `"fonts.dtd">\n<fontconfig>${dirs}<cachedir>${folder}/cache</cachedir></fontconfig>\n`);
  return `${folder}/fonts.conf`;
}

// What of each text does not fit its box: the instruction's lines in its height, every text
// in its width, and the ink of each one-line text (not its face's line gap, which Noto makes
// taller than the field, as on the desktop) in its height.
function cut(page) {
  return page.evaluate(() => {
    const context = new OffscreenCanvas(1, 1).getContext('2d');
    const ink = (element) => {
      const style = getComputedStyle(element);
      context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      const metrics = context.measureText(element.textContent);
      return Math.ceil(metrics.actualBoundingBoxAscent + metrics.actualBoundingBoxDescent);
    };
    return [...document.querySelectorAll('#Label2, #Label1, #Command1, #ver')]
      .map((e) => [e, e.id === 'Label2' ? e.scrollHeight : ink(e)])
      .filter(([e, height]) => e.scrollWidth > e.clientWidth || height > e.clientHeight)
      .map(([e, height]) => `${e.id}: ${e.scrollWidth}x${height} > ${e.clientWidth}x${e.clientHeight}`);
  });
}

for (const [packages, family] of [[['fonts-ipafont-gothic'], 'IPAPGothic'],
  [['fonts-noto-cjk'], 'Noto Sans CJK JP']]) {
  describe(family, () => {
    let server;
    let browser;
    before(async () => {
      const config = fontSet(packages);
      server = await serve(site);
      browser = await launch({ env: { ...process.env, FONTCONFIG_FILE: config } });
    });
    after(async () => {
      await browser?.close();
      await server?.stop();
    });

    for (const [screen, viewport] of [['desktop', { width: 800, height: 600 }],
      ['phone', { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]]) {
      test(`${screen}: the face is used and nothing is cut`, async () => {
        const page = await browser.newPage();
        await page.setViewport(viewport);
        await page.goto(server.url, { waitUntil: 'load' });
        const cdp = await page.createCDPSession();
        await cdp.send('DOM.enable');
        await cdp.send('CSS.enable');
        const { root } = await cdp.send('DOM.getDocument');
        for (const selector of ['#Label2', '#Command1']) {
          const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
          const { fonts: used } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
          assert.deepEqual([...new Set(used.map((font) => font.familyName))], [family], selector);
        }
        assert.deepEqual(await cut(page), []);
        // The widest results there are.
        for (const [colours, text] of [[['白', '白', '白'], '99,000Ｈです。'],
          [['黄', '紫', '銀'], '0.47μＨです。'], [['白', '白', '黄'], '990ｍＨです。']]) {
          await calculate(page, colours, text);
          assert.deepEqual(await cut(page), [], text);
        }
        await page.screenshot({ path: `screens/${family.replaceAll(' ', '-')}-${screen}.png` });
        await page.close();
      });
    }
  });
}
