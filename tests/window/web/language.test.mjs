// The separators follow the browser's language, as the desktop follows its locale.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, serve, waitFor } from './site.mjs';

let server;
let browser;
before(async () => {
  server = await serve(process.env.MAKIMAKIN_WEB_SITE);
  browser = await launch({ language: 'de' });
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

test('in German: 4,7 and 99.000', async () => {
  const page = await browser.newPage();
  await page.goto(server.url);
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
