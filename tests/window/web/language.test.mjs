// The separators follow the browser's language, as the desktop follows its locale.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calculate, suiteBrowser } from './site.mjs';

const suite = suiteBrowser({ language: 'de' });

test('in German: 4,7 and 99.000', async () => {
  const page = await suite.browser.newPage();
  await page.goto(suite.server.url);
  assert.match(await page.evaluate(() => navigator.language), /^de\b/);
  await calculate(page, ['黄', '紫', '金'], '4,7μＨです。');
  await calculate(page, ['白', '白', '白'], '99.000Ｈです。');
});
