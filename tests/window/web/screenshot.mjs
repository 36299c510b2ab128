// Takes the page's picture on a phone (360 x 640 CSS pixels at 2x) after 黄, 紫, 金 and
// 「計算」, for the README.
//
//   MAKIMAKIN_WEB_SITE=build/window/web/site node screenshot.mjs OUT.png
import { choose, launch, serve, waitFor } from './site.mjs';

const server = await serve(process.env.MAKIMAKIN_WEB_SITE);
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true,
    hasTouch: true });
  await page.goto(server.url, { waitUntil: 'load' });
  for (const [list, colour] of [['Combo1', '黄'], ['Combo2', '紫'], ['Combo3', '金']])
    await choose(page, list, colour);
  await page.tap('#Command1');
  await waitFor(page, () => document.getElementById('Label1').textContent !== '');
  await page.evaluate(() => document.activeElement.blur());
  await page.screenshot({ path: process.argv[2] });
} finally {
  await browser.close();
  await server.stop();
}
