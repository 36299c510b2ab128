// The page under the conditions its users set: a dark or a forced colour scheme, a larger
// default or minimum font size, text spacing as WCAG 1.4.12 sets it, a tablet, a phone.
// One table; each row opens the page so, and the same checks read it back: nothing cut or
// covered, the form's scale, its colours and contrast, the drawing's focus ring seen, and
// the boxes at the form's scale within the screen.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { calculate, colourAt, contrast, layoutTwips, pagePalette, rgb, serve, site, waitFor }
  from './site.mjs';
import { engine, lacks, launch } from './engines.mjs';

const screens = `${process.cwd()}/screens/${engine}`;
mkdirSync(screens, { recursive: true });
const twips = layoutTwips();
const clientWidth = twips.ClientWidth / twips.TwipsPerPixel;

const light = pagePalette('LightPage');
const dark = pagePalette('DarkPage');

// The text spacing of WCAG 1.4.12, as a user's style sheet sets it.
const textSpacing = '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; '
  + 'word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }';

// browser: what the user has set in the browser (the engines' launch options).
const desktop = { width: 800, height: 600 };
const conditions = [
  { name: 'light', viewport: desktop, scale: 1, palette: light },
  { name: 'dark', viewport: desktop, scale: 1, palette: dark,
    browser: { colourScheme: 'dark' } },
  { name: 'forced colours, dark', viewport: desktop, scale: 1, forced: true,
    browser: { forcedColours: true }, skip: lacks('forcedColours') },
  { name: 'default font size 20px', viewport: desktop, scale: 20 / 16,
    browser: { defaultFontSize: 20 }, skip: lacks('fontSizes') },
  { name: 'minimum font size 20px', viewport: desktop, scale: (scale) => scale * 11 >= 20,
    browser: { minimumFontSize: 20 }, skip: lacks('fontSizes') },
  { name: 'text spacing', viewport: desktop, scale: 1, style: textSpacing },
  { name: 'tablet', viewport: { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true,
    hasTouch: true }, scale: 2.5, skip: lacks('touch') },
  { name: 'phone', viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
    hasTouch: true }, scale: 390 / clientWidth, skip: lacks('touch') },
];

const server = await serve(site);
// One browser for each set of the user's settings.
const browsers = new Map();
after(async () => {
  for (const browser of browsers.values())
    await (await browser).close();
  await server.stop();
});
function browserFor(settings = {}) {
  const key = JSON.stringify(settings);
  if (!browsers.has(key))
    browsers.set(key, launch(settings));
  return browsers.get(key);
}

async function open(condition) {
  const page = await (await browserFor(condition.browser)).newPage(condition.viewport);
  await page.goto(server.url, { waitUntil: 'load' });
  if (condition.style) {
    // A user's style sheet, which the page's security policy does not govern, as a
    // constructed sheet: then the page refits to its text's new size.
    await page.evaluate(async (css) => {
      const sheet = new CSSStyleSheet();
      sheet.replaceSync(css);
      document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
      await new Promise((resolve) => {
        requestAnimationFrame(() => requestAnimationFrame(resolve));
      });
    }, condition.style);
  }
  return page;
}

// What is cut or covered: the instruction within its box, the result and 計算 within their
// ends, a list's text no larger than the form meant it, every control within the form, and
// no sideways scrolling.
const cuts = (page) => page.evaluate(() => {
  const found = [];
  const element = (id) => document.getElementById(id);
  const form = element('Form1').getBoundingClientRect();
  const style = getComputedStyle(document.documentElement);
  const scale = form.width / parseFloat(style.getPropertyValue('--client-width'));
  const label2 = element('Label2');
  if (label2.scrollHeight > label2.clientHeight || label2.scrollWidth > label2.clientWidth)
    found.push('the instruction');
  for (const id of ['Label1', 'Command1']) {
    if (element(id).scrollWidth > element(id).clientWidth)
      found.push(id);
  }
  const result = element('Label1').querySelector('*')?.getBoundingClientRect();
  const field = element('Label1').getBoundingClientRect();
  if (result && (result.top + result.height / 2 < field.top
      || result.top + result.height / 2 > field.bottom))
    found.push('the result beside its field');
  for (const id of ['Combo1', 'Combo2', 'Combo3']) {
    if (parseFloat(getComputedStyle(element(id)).fontSize)
        > parseFloat(style.getPropertyValue('--form-font')) * scale + 0.5)
      found.push(`${id}'s text`);
  }
  for (const id of ['Label2', 'Picture1', 'Label1', 'Combo1', 'Combo2', 'Combo3', 'Command1']) {
    const box = element(id).getBoundingClientRect();
    if (box.left < form.left - 0.5 || box.right > form.right + 0.5 || box.bottom > form.bottom + 0.5)
      found.push(`${id} outside the form`);
  }
  if (document.documentElement.scrollWidth > innerWidth)
    found.push('sideways scrolling');
  return found;
});

const scaleOf = (page) => page.evaluate(() => document.getElementById('Form1').offsetWidth
  / parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--client-width')));


describe('conditions', () => {
  for (const condition of conditions) {
    test(condition.name, { skip: condition.skip, todo: condition.todo }, async () => {
      const page = await open(condition);
      const slug = condition.name.replace(/[^a-z0-9]+/g, '-');

      const scale = await scaleOf(page);
      if (typeof condition.scale === 'function')
        assert.ok(condition.scale(scale), `the form's scale ${scale}`);
      else
        assert.ok(Math.abs(scale - condition.scale) < 0.01, `the form's scale ${scale}`);
      assert.deepEqual(await cuts(page), [], 'before a choice');

      // The drawing shows its focus: black on the picture's edge, which is the drawing's grey
      // without it. (On a touch screen there is no keyboard focus to show.)
      if (!condition.viewport.hasTouch) {
        const edge = await page.$eval('.picture-client', (client, u) => {
          const box = client.getBoundingClientRect();
          return [Math.floor(box.x + 4 * u), Math.floor(box.y + box.height / 2)];
        }, scale);
        const before = await colourAt(await page.screenshot(), [edge]);
        for (let tabs = 0; tabs < 5; ++tabs) {
          await page.keyboard.press('Tab');
          if (await page.evaluate(() => document.activeElement.id === 'Picture1'))
            break;
        }
        const png = await page.screenshot({ path: `${screens}/condition-${slug}-focus.png` });
        const [ring] = await colourAt(png, [edge]);
        assert.deepEqual(ring, [0, 0, 0], 'the focus ring on the drawing');
        assert.notDeepEqual(before[0], ring, 'no ring without the focus');
        await page.evaluate(() => document.activeElement.blur());
      }

      await calculate(page, ['黄', '紫', '金'], '4.7μＨです。');
      assert.deepEqual(await cuts(page), [], 'with a result');
      await page.screenshot({ path: `${screens}/condition-${slug}.png` });

      if (condition.palette) {
        const seen = await page.evaluate(() => {
          const colour = (id, property) => getComputedStyle(document.getElementById(id))[property];
          return { face: colour('Form1', 'backgroundColor'), text: colour('Label2', 'color'),
            theme: [...document.querySelectorAll('meta[name="theme-color"]')]
              .find((meta) => matchMedia(meta.media).matches)?.content };
        });
        assert.deepEqual(rgb(seen.face), condition.palette.face);
        assert.deepEqual(rgb(seen.text), condition.palette.text);
        assert.ok(contrast(condition.palette.text, condition.palette.face) >= 7,
          'the instruction at 7:1');
        assert.equal(seen.theme, `#${condition.palette.face.map((c) =>
          c.toString(16).padStart(2, '0')).join('')}`);
        // In the dark, 計算 is coloured as the lists are, not the engine's disabled-looking grey.
        if (condition.palette === dark) {
          const [button, list] = await page.evaluate(() => ['Command1', 'Combo1'].map((id) => {
            const style = getComputedStyle(document.getElementById(id));
            return [style.backgroundColor, style.color];
          }));
          assert.deepEqual(button, list, '計算 and the lists alike');
          assert.ok(contrast(rgb(button[1]), rgb(button[0])) >= 4.5, '計算\'s text at 4.5:1');
        }
      }

      // Each box at the form's scale, within the screen: where it has no room at that scale,
      // its lines wrap (the 逆引き box then stacks its parts). The 逆引き message follows
      // text that is no value.
      const boxes = [['ver', 'AboutBox'], ['reverse', 'ReverseBox', 'abc'],
        [null, 'ReverseMessageBox']];
      for (const [button, box, typed] of boxes) {
        if (button)
          await page.click(`#${button}`);
        await waitFor(page, (id) => document.getElementById(id).open, box);
        const shown = await page.$eval(`#${box}`, (dialog) => {
          const rect = dialog.getBoundingClientRect();
          const lines = [...dialog.querySelectorAll('p')].map((p) => {
            const range = document.createRange();
            range.selectNodeContents(p);
            return new Set([...range.getClientRects()].map((line) => Math.round(line.top))).size;
          });
          return { left: rect.left, right: rect.right, font: parseFloat(getComputedStyle(dialog).fontSize),
            form: parseFloat(getComputedStyle(document.getElementById('Form1')).fontSize),
            room: innerWidth, lines, overflow: dialog.scrollWidth > dialog.clientWidth };
        });
        assert.ok(shown.left >= 0 && shown.right <= shown.room, `${box} within the screen`);
        assert.ok(!shown.overflow, `${box}'s parts within it`);
        if (!condition.style && condition.name !== 'phone')
          assert.ok(shown.lines.every((count) => count === 1), `${box}'s lines unbroken`);
        assert.ok(Math.abs(shown.font - shown.form) < 0.5,
          `${box} at the form's scale: ${shown.font} px against ${shown.form} px`);
        if (condition.name === 'tablet' || condition.name === 'phone')
          await page.screenshot({ path: `${screens}/condition-${slug}-${box}.png` });
        if (typed) {
          await page.keyboard.type(typed);
          await page.keyboard.press('Enter');
        } else {
          await page.keyboard.press('Escape');
        }
        await waitFor(page, () => !document.querySelector('dialog[open]'));
      }

      // A list with nothing chosen shows nothing (under forced colours no cut 未選択 either):
      // its field left of the middle is one colour. Its arrow is seen right of it.
      await page.reload({ waitUntil: 'load' });
      const png = await page.screenshot({ path: `${screens}/condition-${slug}-blank.png` });
      const ratio = condition.viewport.deviceScaleFactor ?? 1;
      const colours = async (box, from, to) => {
        const points = [];
        const [left, right] = [from, to].map((part) => (box.x + part * box.width) * ratio);
        for (let x = Math.ceil(left); x < right; ++x) {
          for (let y = Math.ceil((box.y + 4) * ratio); y < (box.y + box.height - 4) * ratio; ++y)
            points.push([x, y]);
        }
        return new Set((await colourAt(png, points)).map(String));
      };
      for (const id of ['Combo1', 'Combo2', 'Combo3']) {
        const box = await (await page.$(`#${id}`)).boundingBox();
        const field = await colours(box, 0.1, 0.5);
        assert.equal(field.size, 1, `${id} shows something: ${[...field].join(' ')}`);
        assert.ok((await colours(box, 0.6, 0.95)).size > 1, `${id}'s arrow`);
      }
      await page.close();
    });
  }
});
