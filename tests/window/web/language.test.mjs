// The separators follow the browser's language, as the desktop follows its locale.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { suiteBrowser, waitFor } from './site.mjs';

const suite = suiteBrowser({ language: 'de' });

test('in German: 4,7 and 99.000', async () => {
  const page = await suite.browser.newPage();
  await page.goto(suite.server.url);
  assert.match(await page.evaluate(() => navigator.language), /^de\b/);
  for (const [downs, expected] of [[[4, 7, 10], '4,7μＨです。'], [[9, 9, 9], '99.000Ｈです。']]) {
    for (const [index, count] of downs.entries()) {
      await page.focus(`#Combo${index + 1}`);
      await page.keyboard.press('Home');
      for (let i = 0; i < count; ++i)
        await page.keyboard.press('ArrowDown');
    }
    await page.click('#Command1');
    await waitFor(page, (text) => document.getElementById('Label1').textContent === text, expected);
  }
});
