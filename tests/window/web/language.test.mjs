// The separators follow the browser's language, as the desktop follows its locale; a
// language Intl does not know still calculates.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { calculate, serve, site } from './site.mjs';
import { engine, launch } from './engines.mjs';

const languages = [
  ['de', /^de\b/, '4,7μＨです。', '99.000Ｈです。'],
  // What WebKitGTK reports on a system with no language: "C".
  ['C', /^C$/, '4.7μＨです。', '99,000Ｈです。',
    engine !== 'webkit' && 'only WebKitGTK passes the system\'s "C" on to the page'],
];

const server = await serve(site);
after(() => server.stop());

for (const [language, reported, small, large, skip] of languages) {
  test(`in ${language}: ${small} and ${large}`, { skip }, async () => {
    const browser = await launch({ language });
    try {
      const page = await browser.newPage();
      await page.goto(server.url);
      assert.match(await page.evaluate(() => navigator.language), reported);
      await calculate(page, ['黄', '紫', '金'], small);
      await calculate(page, ['白', '白', '白'], large);
    } finally {
      await browser.close();
    }
  });
}
