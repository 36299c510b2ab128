// The page as a person uses it, in each engine: real clicks, keys and taps, read back from
// the page and from screenshots.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { calculate, choose, colourAt, drawingShapes, layoutTwips, lookUp, site, suiteBrowser,
  waitFor } from './site.mjs';
import { clearClipboard, clipboardText, engine, lacks, problems, tap as tapOrClick,
  watchProblems } from './engines.mjs';

const screens = `${process.cwd()}/screens/${engine}`;
mkdirSync(screens, { recursive: true });
const twips = layoutTwips();
const pixels = (value) => value / twips.TwipsPerPixel;

const suite = suiteBrowser({ clipboard: true });

async function open(viewport = { width: 800, height: 600 }) {
  const page = await suite.browser.newPage(viewport);
  watchProblems(page);
  await page.goto(suite.server.url, { waitUntil: 'load' });
  return page;
}

const colours = ['黒', '茶', '赤', '橙', '黄', '緑', '青', '紫', '灰', '白', '金', '銀'];

const result = (page) => page.$eval('#Label1', (label) => label.textContent);
const openBox = (page) => page.evaluate(() => document.querySelector('dialog[open]')?.id ?? null);
const focused = (page) => page.evaluate(() => document.activeElement.id
  || document.activeElement.className);
const announced = (page) => page.$$eval('.announcement', (regions) =>
  regions.map((region) => region.textContent).join(''));

const press = (page) => page.click('#Command1');

describe('at start', () => {
  test('nothing is chosen, the field is blank, and the lists offer the colours', async () => {
    const page = await open();
    assert.equal(await page.title(), 'まきまきん');
    assert.deepEqual(await page.$$eval('select', (lists) => lists.map((list) => list.value)),
      ['', '', '']);
    assert.equal(await result(page), '');
    const offered = (id) => page.$eval(`#${id}`, (list) =>
      [...list.options].filter((option) => !option.hidden).map((option) => option.text));
    assert.deepEqual(await offered('Combo1'), colours.slice(0, 10));
    assert.deepEqual(await offered('Combo2'), colours.slice(0, 10));
    assert.deepEqual(await offered('Combo3'), colours);
    assert.deepEqual(await problems(page), []);
    await page.close();
  });
});

describe('計算', () => {
  const cases = [
    [['黒', '黒', '黒'], '0μＨです。'],
    [['黄', '紫', '銀'], '0.47μＨです。'],
    [['黄', '紫', '金'], '4.7μＨです。'],
    [['橙', '橙', '金'], '3.3μＨです。'],
    [['黒', '紫', '黒'], '7μＨです。'],
    [['茶', '黒', '赤'], '1ｍＨです。'],
    [['白', '白', '黄'], '990ｍＨです。'],
    [['茶', '黒', '緑'], '1Ｈです。'],
    [['茶', '黒', '灰'], '1,000Ｈです。'],
    [['白', '白', '白'], '99,000Ｈです。'],
  ];
  let page;
  before(async () => { page = await open(); });
  after(() => page.close());

  // One page for the whole table: each result replaces the one before.
  for (const [selection, expected] of cases) {
    test(`${selection.join(', ')} gives ${expected}`, async () => {
      await calculate(page, selection, expected);
      assert.equal(await announced(page), expected);
      assert.equal(await openBox(page), null);
    });
  }

  test('a changed list changes nothing until 計算, and the same result is announced again',
    async () => {
      await choose(page, 'Combo3', '銀');
      assert.equal(await result(page), '99,000Ｈです。');
      await press(page);
      await waitFor(page, () => document.getElementById('Label1').textContent === '0.99μＨです。');
      const regions = () => page.$$eval('.announcement', (all) => all.map((r) => r.textContent));
      const before = await regions();
      await press(page);
      await waitFor(page, (previous) => JSON.stringify([...document.querySelectorAll(
        '.announcement')].map((r) => r.textContent)) !== previous, JSON.stringify(before));
      assert.deepEqual((await regions()).filter(Boolean), ['0.99μＨです。']);
      assert.deepEqual(await problems(page), []);
    });
});

describe('without JavaScript', () => {
  test('the form says that it needs it, and no control takes the keys', async () => {
    const page = await suite.browser.newPage({ width: 800, height: 600 }, { script: false });
    await page.goto(suite.server.url, { waitUntil: 'load' });
    await page.screenshot({ path: `${screens}/desktop-1x-no-script.png` });
    assert.equal(await page.$eval('.client', (client) => client.innerText.trim()),
      '計算にはJavaScriptが必要です。ブラウザーの設定でJavaScriptを有効にして下さい。');
    const stops = [];
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Tab');
      stops.push(await page.evaluate(() => document.activeElement.tagName));
    }
    assert.deepEqual(stops, ['BODY', 'BODY', 'BODY']);
    await page.close();
  });
});

// A browser that translates the page rewrites what the lists show; what they mean stays.
describe('translated', () => {
  test('the lists hand on their colours, not their texts: 計算 and 逆引き stay exact',
    async () => {
      const page = await open();
      await page.$$eval('option', (options) => options.forEach((option, index) => {
        option.textContent = `colour ${index}`;
      }));
      await calculate(page, ['黄', '紫', '金'], '4.7μＨです。');
      await lookUp(page, '2.2m', '2.2ｍＨです。');
      assert.deepEqual(await page.$$eval('select', (lists) => lists.map((list) => list.value)),
        ['赤', '赤', '赤']);
      assert.equal(await openBox(page), null);
      await page.close();
    });
});

describe('copy', () => {
  const copied = async (page) => {
    await clearClipboard(page);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Control');
    return clipboardText(page);
  };

  test('a click on the result copies the sentence alone; all of the page, no hidden text',
    async () => {
      const page = await open();
      await calculate(page, ['黄', '紫', '金'], '4.7μＨです。');
      const field = await (await page.$('#Label1')).boundingBox();
      for (const count of [1, 2, 3]) {
        await page.mouse.click(field.x + 20, field.y + field.height / 2, { count });
        assert.equal(await copied(page), '4.7μＨです。', `${count} clicks`);
      }
      await page.mouse.click(2, 2);
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyA');
      await page.keyboard.up('Control');
      const all = await copied(page);
      assert.equal(all.split('4.7μＨです。').length, 2, all);
      const hidden = await page.$$eval('.unseen > *', (texts) => texts.map((text) => text.textContent)
        .filter((text) => text && text !== '4.7μＨです。'));
      assert.ok(hidden.length > 0);
      assert.deepEqual(hidden.filter((text) => all.includes(text)), []);
      await page.close();
    });
});

describe('the boxes', () => {
  test('an incomplete choice warns and leaves the field as it was; Return closes', async () => {
    const page = await open();
    for (const list of [null, 'Combo1', 'Combo3']) {
      if (list)
        await choose(page, list, '赤');
      await press(page);
      await waitFor(page, () => document.getElementById('MissingSelectionBox').open);
      assert.equal(await focused(page), 'box-ok');
      const box = await page.$eval('#MissingSelectionBox', (dialog) => ({
        title: dialog.querySelector('.box-title').textContent,
        lines: [...dialog.querySelectorAll('p')].map((line) => line.textContent),
        icon: dialog.querySelector('.box-icon .warning') !== null,
      }));
      assert.deepEqual(box, {
        title: 'こんちは。',
        lines: ['こんちは。（＾＾）', '未選択の色があります。すべての色を選択して下さい。'],
        icon: true,
      });
      await page.keyboard.press('Enter');
      await waitFor(page, () => !document.querySelector('dialog[open]'));
      assert.equal(await focused(page), 'Command1');
      assert.equal(await result(page), '');
    }
    await page.close();
  });

  test('the About box: Tab stays on OK, the form takes no clicks, Escape closes',
    async () => {
    const page = await open();
    await page.click('#ver');
    await waitFor(page, () => document.getElementById('AboutBox').open);
    assert.deepEqual(await page.$eval('#AboutBox', (dialog) => ({
      title: dialog.querySelector('.box-title').textContent,
      lines: [...dialog.querySelectorAll('p')].map((line) => line.textContent),
      icon: dialog.querySelector('.box-icon .information') !== null,
    })), {
      title: 'ばーじょん情報',
      lines: ['まきまきん 2000/03/08 Ver 1.0', 'Ｂｙ　まきまきん製作者一同'],
      icon: true,
    });
    await page.keyboard.press('Tab');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(page), 'box-ok');
    // A click on 計算 beside the box reaches nothing while the box is open.
    const button = await (await page.$('#Command1')).boundingBox();
    await page.mouse.click(button.x + 2, button.y + button.height - 2);
    assert.equal(await openBox(page), 'AboutBox');
    await page.keyboard.press('Escape');
    await waitFor(page, () => !document.querySelector('dialog[open]'));
    assert.equal(await focused(page), 'ver');

    // And OK by mouse, every time the same.
    await page.click('#ver');
    await waitFor(page, () => document.getElementById('AboutBox').open);
    await page.click('#AboutBox .box-ok');
    await waitFor(page, () => !document.querySelector('dialog[open]'));
    assert.equal(await result(page), '');
    assert.deepEqual(await problems(page), []);
    await page.close();
  });
});

describe('keyboard', () => {
  test('Tab goes through the form in the desktop order; arrows choose; Space calculates',
    async () => {
      const page = await open();
      const order = [];
      for (let i = 0; i < 8; ++i) {
        await page.keyboard.press('Tab');
        order.push(await focused(page));
      }
      assert.deepEqual(order,
        ['ver', 'reverse', 'photo', 'Picture1', 'Command1', 'Combo1', 'Combo2', 'Combo3']);
      // From the last list back to 計算, choosing on the way; End is the last colour.
      const back = async () => {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
      };
      await page.keyboard.press('End');
      await waitFor(page, () => document.getElementById('Combo3').value === '銀');
      await back();
      await choose(page, 'Combo2', '茶');
      await back();
      await choose(page, 'Combo1', '黒');
      await back();
      assert.equal(await focused(page), 'Command1');
      await page.keyboard.press(' ');
      await waitFor(page, () => document.getElementById('Label1').textContent === '0.01μＨです。');
      await page.close();
    });
});

// Where each leader line meets its mark, in form pixels from the picture box's client area:
// a point on the line two pixels before its inner end, which must be the line's black, and
// one past the end, which must be the mark's white.
const markPoints = [twips.Line1, twips.Line2, twips.Line3].flatMap((line) => {
  const [x1, y1, x2, y2] = [line.x1, line.y1, line.x2, line.y2].map((t) => pixels(t) + 0.5);
  const length = Math.hypot(x2 - x1, y2 - y1);
  return [
    [x2 - (2 * (x2 - x1)) / length, y2 - (2 * (y2 - y1)) / length],
    [x2 + 1.5 * Math.sign(x2 - x1), y2 + 1.5 * Math.sign(y2 - y1)],
  ];
});
const onMarks = markPoints.map((_, i) => (i % 2 ? [255, 255, 255] : [0, 0, 0]));

async function pictureClient(page) {
  return page.$eval('.picture-client', (client) => {
    const box = client.getBoundingClientRect();
    const style = getComputedStyle(client);
    return { x: box.x + parseFloat(style.borderLeftWidth), y: box.y + parseFloat(style.borderTopWidth) };
  });
}

describe('any screen', () => {
  test('at 1x on a desktop: the desktop layout pixel for pixel, centred', async () => {
    const page = await open({ width: 800, height: 600 });
    const rect = (selector) => page.$eval(selector, (element) => {
      const box = element.getBoundingClientRect();
      return { left: box.x, top: box.y, width: box.width, height: box.height };
    });
    const expected = (name, origin) => ({
      left: origin.x + pixels(twips[name].left),
      top: origin.y + pixels(twips[name].top),
      width: pixels(twips[name].width),
      height: pixels(twips[name].height),
    });
    const client = await rect('.client');
    assert.equal(client.width, pixels(twips.ClientWidth));
    assert.equal(client.height, pixels(twips.ClientHeight));
    const form = await rect('#Form1');
    assert.ok(Math.abs(form.left + form.width / 2 - 400) <= 0.5, 'centred across');
    assert.ok(Math.abs(form.top + form.height / 2 - 300) <= 0.5, 'centred down');
    const origin = { x: client.left, y: client.top };
    for (const name of ['Label2', 'Picture1', 'Label1'])
      assert.deepEqual(await rect(`#${name}`), expected(name, origin), name);
    const inner = await pictureClient(page);
    for (const name of ['Combo1', 'Combo2', 'Combo3', 'Command1'])
      assert.deepEqual(await rect(`#${name}`), expected(name, inner), name);
    const drawing = await rect('.picture-client img');
    assert.deepEqual([drawing.left, drawing.top], [inner.x, inner.y]);

    // Each leader line ends on a white pixel of its mark, as the screenshot shows it.
    const png = await page.screenshot({ path: `${screens}/desktop-1x.png` });
    const points = markPoints.map(([x, y]) => [Math.floor(inner.x + x), Math.floor(inner.y + y)]);
    assert.deepEqual(await colourAt(png, points), onMarks);

    // A list with nothing chosen shows no text: its field left of the arrow is one colour.
    for (const name of ['Combo1', 'Combo2', 'Combo3']) {
      const box = expected(name, inner);
      const field = [];
      for (let x = box.left + 3; x < box.left + box.width / 2; ++x) {
        for (let y = box.top + 4; y < box.top + box.height - 4; ++y)
          field.push([x, y]);
      }
      const seen = new Set((await colourAt(png, field)).map(String));
      assert.equal(seen.size, 1, `${name} shows something: ${[...seen].join(' ')}`);
    }
    await page.close();
  });

  test('on a phone: fills the width at 3x, lines on the marks, taps work, no sideways scroll',
    { skip: lacks('touch') }, async () => {
      const page = await open({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true,
        hasTouch: true });
      const form = await page.$eval('#Form1', (element) => element.getBoundingClientRect().width);
      assert.equal(Math.round(form), 360);
      assert.deepEqual(await page.evaluate(() => [document.documentElement.scrollWidth,
        innerWidth]), [360, 360]);

      const scale = 360 / pixels(twips.ClientWidth);
      const inner = await pictureClient(page);
      const png = await page.screenshot();
      const points = markPoints.map(([x, y]) =>
        [Math.floor((inner.x + x * scale) * 3), Math.floor((inner.y + y * scale) * 3)]);
      assert.deepEqual(await colourAt(png, points), onMarks);

      const tap = (selector) => tapOrClick(page, selector);
      await tap('#Command1');
      await waitFor(page, () => document.getElementById('MissingSelectionBox').open);
      assert.deepEqual(await page.evaluate(() => [document.documentElement.scrollWidth,
        innerWidth]), [360, 360], 'the open box scrolls nothing sideways');
      await tap('#MissingSelectionBox .box-ok');
      await waitFor(page, () => !document.querySelector('dialog[open]'));
      for (const [list, colour] of [['Combo1', '黄'], ['Combo2', '紫'], ['Combo3', '金']])
        await choose(page, list, colour);
      await tap('#Command1');
      await waitFor(page, () => document.getElementById('Label1').textContent === '4.7μＨです。');
      await page.screenshot({ path: `${screens}/phone-3x.png` });
      await tap('#ver');
      await waitFor(page, () => document.getElementById('AboutBox').open);
      await page.screenshot({ path: `${screens}/phone-3x-about.png` });
      await page.close();
    });
});

describe('the drawing', () => {
  const shapes = drawingShapes();
  const colourOf = (name) => shapes.markColours[colours.indexOf(name)];
  const chosen = ['黄', '紫', '金'];
  const within = (rect, x, y) => x >= rect.left && x < rect.left + rect.width
    && y >= rect.top && y < rect.top + rect.height;
  const chooseAll = async (page) => {
    for (const [index, colour] of chosen.entries())
      await choose(page, `Combo${index + 1}`, colour);
    await page.evaluate(() => document.activeElement.blur());
  };

  // Every pixel of the drawing the picture box shows but those under a list, the button (with
  // a margin for their edges) or a leader line.
  const controls = ['Combo1', 'Combo2', 'Combo3', 'Command1'].map((name) => ({
    left: pixels(twips[name].left) - 2, top: pixels(twips[name].top) - 2,
    width: pixels(twips[name].width) + 4, height: pixels(twips[name].height) + 4 }));
  const lines = [twips.Line1, twips.Line2, twips.Line3].map((line) =>
    [line.x1, line.y1, line.x2, line.y2].map((t) => pixels(t) + 0.5));
  const nearLine = (x, y) => lines.some(([x1, y1, x2, y2]) => {
    const along = Math.max(0, Math.min(1, ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1))
      / ((x2 - x1) ** 2 + (y2 - y1) ** 2)));
    return Math.hypot(x - x1 - along * (x2 - x1), y - y1 - along * (y2 - y1)) <= 1.5;
  });
  const shown = [];
  for (let y = 0; y < pixels(twips.Picture1.height) - 4; ++y) {
    for (let x = 0; x < pixels(twips.Picture1.width) - 4; ++x) {
      if (!controls.some((rect) => within(rect, x, y)) && !nearLine(x + 0.5, y + 0.5))
        shown.push([x, y]);
    }
  }

  // The screenshot's pixels that differ from the bitmap with the marks' faces in FACES (null
  // for a mark with nothing chosen, white to its outline; a chosen face has its edge).
  async function differences(page, faces) {
    const bitmap = await colourAt(readFileSync(`${site}/inductor.png`), shown);
    const inner = await pictureClient(page);
    const seen = await colourAt(await page.screenshot(),
      shown.map(([x, y]) => [Math.round(inner.x + x), Math.round(inner.y + y)]));
    return shown.flatMap(([x, y], i) => {
      const face = shapes.faces.findIndex((rect) => within(rect, x, y));
      let expected = bitmap[i];
      if (face >= 0 && !faces[face])
        expected = shapes.blankMark;
      else if (face >= 0)
        expected = within(shapes.chosenFaces[face], x, y) ? faces[face] : shapes.chosenEdge;
      return String(seen[i]) === String(expected) ? [] : [`${x},${y}: ${seen[i]} not ${expected}`];
    });
  }

  test('at 1x: the bitmap pixel for pixel, white marks, then the chosen colours', async () => {
    const page = await open();
    const blank = shapes.faces.map(() => null);
    assert.deepEqual(await differences(page, blank), []);
    await chooseAll(page);
    assert.deepEqual(await differences(page, chosen.map(colourOf)), []);
    await page.screenshot({ path: `${screens}/desktop-1x-marks.png` });
    await page.close();
  });

  test('at 1x, the same in forced colours and a dark scheme', { skip: lacks('media') },
    async () => {
      const page = await open();
      await chooseAll(page);
      // Past puppeteer, which knows no forced colours.
      await (await page.createCDPSession()).send('Emulation.setEmulatedMedia', { features: [
        { name: 'forced-colors', value: 'active' }, { name: 'prefers-color-scheme', value: 'dark' }] });
      assert.ok(await page.evaluate(() => matchMedia('(forced-colors: active)').matches));
      assert.deepEqual(await differences(page, chosen.map(colourOf)), []);
      await page.screenshot({ path: `${screens}/desktop-1x-forced-colours.png` });
      await page.close();
    });

  // A phone, and a desktop's high-density screen (every Mac and iPhone draws so).
  const scaled = [
    { name: 'at 3x on a phone', viewport: { width: 360, height: 640, deviceScaleFactor: 3,
      isMobile: true, hasTouch: true }, skip: lacks('touch') },
    { name: 'at 2x on a desktop', viewport: { width: 800, height: 600, deviceScaleFactor: 2 } },
  ];
  for (const { name, viewport, skip } of scaled) {
    test(`${name}: drawn as shapes, smooth edges, the marks in their places`, { skip },
      async () => {
      const page = await open(viewport);
      await chooseAll(page);
      const slug = name.replace(/[^a-z0-9]+/g, '-');
      const png = await page.screenshot({ path: `${screens}/${slug}-marks.png` });
      const ratio = viewport.deviceScaleFactor;
      // Device pixels to a pixel of the drawing.
      const scale = ratio * await page.evaluate((width) => document.getElementById('Form1')
        .offsetWidth / width, pixels(twips.ClientWidth));
      const inner = await pictureClient(page);
      const device = ([x, y]) => [Math.floor(inner.x * ratio + x * scale),
        Math.floor(inner.y * ratio + y * scale)];

      // Out along the diagonal through the body's top-left corner, half a device pixel at a
      // time: from the middle of the outline, through its rounded outer edge, to the
      // background; with the pixels on either side, since the edge's smoothed pixels need not
      // lie on the diagonal itself. The outline's middle is (all but) black; a smoothed pixel
      // is well apart from both.
      const { body, cornerRadius: radius, bodyOutlineWidth: width } = shapes;
      const diagonal = [];
      for (let distance = radius - width / 2; distance <= radius + 1; distance += 0.5 / scale) {
        const [x, y] = device([body.left + radius - distance / Math.SQRT2,
          body.top + radius - distance / Math.SQRT2]);
        diagonal.push([x, y], [x + 1, y], [x, y + 1]);
      }
      const greys = (await colourAt(png, diagonal)).map(([red]) => red);
      const [outline, background] = [shapes.outline[0], shapes.background[0]];
      assert.ok(greys[0] <= outline + 16, `the outline: ${greys}`);
      assert.equal(greys.at(-1), background);
      assert.ok(greys.some((grey) => grey >= outline + 24 && grey <= background - 24),
        `no smoothed pixel: ${greys}`);

      // Each face in its colour in its middle, its edge half a pixel inside its corners, its
      // outline black half a pixel outside its edges.
      for (const [index, face] of shapes.faces.entries()) {
        const [right, bottom] = [face.left + face.width, face.top + face.height];
        const [middleX, middleY] = [face.left + face.width / 2, face.top + face.height / 2];
        const edge = [[face.left + 0.5, face.top + 0.5], [right - 0.5, face.top + 0.5],
          [face.left + 0.5, bottom - 0.5], [right - 0.5, bottom - 0.5]];
        const outline = [[face.left - 0.5, middleY], [right + 0.5, middleY],
          [middleX, bottom + 0.5]];
        assert.deepEqual(await colourAt(png, [[middleX, middleY], ...edge, ...outline].map(device)),
          [colourOf(chosen[index]), ...edge.map(() => shapes.chosenEdge),
            ...outline.map(() => shapes.outline)], `mark ${index + 1}`);
      }
      await page.close();
    });
  }
});
