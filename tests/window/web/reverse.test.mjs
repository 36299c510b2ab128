// 逆引き as a person uses it, with the keys: the box, what the typed value does to the lists,
// the marks and the result field, and the box that says why it does nothing.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { calculate, colourAt, contrast, drawingShapes, rgb, serve, site, waitFor }
  from './site.mjs';
import { launch, problems, watchProblems } from './engines.mjs';

const shapes = drawingShapes();
const colours = ['黒', '茶', '赤', '橙', '黄', '緑', '青', '紫', '灰', '白', '金', '銀'];

let server;
const browsers = {};
before(async () => {
  server = await serve(site);
  browsers.ja = await launch();
  browsers.de = await launch({ language: 'de' });
  browsers.dark = await launch({ colourScheme: 'dark' });
});
after(async () => {
  await Promise.all(Object.values(browsers).map((browser) => browser.close()));
  await server?.stop();
});

async function open(language = 'ja') { // or 'dark' 
  const page = await browsers[language].newPage({ width: 800, height: 600 });
  watchProblems(page);
  await page.goto(server.url, { waitUntil: 'load' });
  return page;
}

const focused = (page) => page.evaluate(() => document.activeElement.id
  || document.activeElement.className);
const closed = (page) => waitFor(page, () => !document.querySelector('dialog[open]'));

// The form as a person sees it: the lists, the result field, what screen readers last heard,
// and the colour in the middle of each mark.
async function form(page) {
  const state = await page.evaluate(() => ({
    lists: [1, 2, 3].map((n) => document.getElementById(`Combo${n}`).value),
    result: document.getElementById('Label1').textContent,
    announced: [...document.querySelectorAll('.announcement')].map((p) => p.textContent).join(''),
  }));
  const client = await page.$eval('.picture-client', (element) => {
    const box = element.getBoundingClientRect();
    return [box.x + element.clientLeft, box.y + element.clientTop];
  });
  state.marks = colourAt(await page.screenshot(), shapes.chosenFaces.map((face) =>
    [Math.round(client[0] + face.left + 1), Math.round(client[1] + face.top + 1)]));
  return state;
}

// From the button, with the keys: opens the box and types TYPED into its field.
async function openReverse(page, typed) {
  await page.focus('#reverse');
  await page.keyboard.press('Enter');
  await waitFor(page, () => document.getElementById('ReverseBox').open);
  assert.equal(await focused(page), 'ReverseField');
  await page.keyboard.type(typed);
}

const markColours = (names) => names.map((name) => shapes.markColours[colours.indexOf(name)]);

describe('逆引き', () => {
  test('the box: titled 逆引き, the hint describes the field, Tab goes round within it',
    async () => {
      const page = await open();
      await openReverse(page, '');
      assert.deepEqual(await page.$eval('#ReverseBox', (box) => ({
        title: box.querySelector('.box-title').textContent,
        hint: document.getElementById(box.querySelector('input')
          .getAttribute('aria-describedby')).textContent,
        name: box.querySelector('input').getAttribute('aria-label'),
        buttons: [...box.querySelectorAll('button')].map((button) => button.textContent),
      })), {
        title: '逆引き',
        hint: '例：47（μＨ）、4.7μ、4R7、2.2m、470n',
        name: 'インダクタンスの値',
        buttons: ['OK', 'キャンセル'],
      });
      const order = [];
      for (let i = 0; i < 3; ++i) {
        await page.keyboard.press('Tab');
        order.push(await focused(page));
      }
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      order.push(await focused(page));
      assert.deepEqual(order, ['ReverseOk', 'ReverseCancel', 'ReverseField', 'ReverseCancel']);
      // Return on キャンセル cancels.
      await page.keyboard.press('Enter');
      await closed(page);
      assert.equal(await focused(page), 'reverse');
      await page.close();
    });

  test('a value the marks state: its colours in the lists and on the marks, and 計算\'s result',
    async () => {
      const page = await open();
      await calculate(page, ['黄', '紫', '金'], '4.7μＨです。');
      await openReverse(page, '2.2m');
      await page.keyboard.press('Enter');
      await waitFor(page, () => document.getElementById('Label1').textContent === '2.2ｍＨです。');
      await closed(page);
      assert.deepEqual(await form(page), {
        lists: ['赤', '赤', '赤'],
        result: '2.2ｍＨです。',
        announced: '2.2ｍＨです。',
        marks: markColours(['赤', '赤', '赤']),
      });
      assert.equal(await focused(page), 'reverse');
      // The lists no longer tell screen readers that nothing is chosen.
      assert.deepEqual(await page.$$eval('select', (lists) =>
        lists.filter((list) => list.getAttribute('aria-describedby').includes('NothingChosen'))
          .length), 0);
      assert.deepEqual(await problems(page), []);
      await page.close();
    });

  // Each from a form showing 黄 紫 金 and its result, which the box leaves as it was. Text
  // that is no value is warned of; a value the marks cannot state is information, and the box
  // comes back with the text selected, for the user to correct it.
  const boxes = [
    ['4.75μ', 'a value the marks cannot state names the nearest',
      ['3つの印では表せない値です。', '近い値：4.7μＨ、4.8μＨ'], 'information', true],
    ['abc', 'text that is no value shows the hint',
      ['数値と単位を入力して下さい。', '例：47（μＨ）、4.7μ、4R7、2.2m、470n'], 'warning', false],
  ];
  for (const [typed, name, lines, icon, back] of boxes) {
    test(`${typed}: ${name}, in a box titled 逆引き; nothing changes`, async () => {
      const page = await open();
      await calculate(page, ['黄', '紫', '金'], '4.7μＨです。');
      const before = await form(page);
      await openReverse(page, typed);
      await page.keyboard.press('Enter');
      await waitFor(page, () => document.getElementById('ReverseMessageBox').open);
      assert.equal(await focused(page), 'box-ok');
      assert.deepEqual(await page.$eval('#ReverseMessageBox', (box) => ({
        title: box.querySelector('.box-title').textContent,
        lines: [...box.querySelectorAll('p')].map((line) => line.textContent),
        icons: [...box.querySelectorAll('.box-icon')]
          .filter((svg) => getComputedStyle(svg).display !== 'none')
          .map((svg) => (svg.querySelector('.warning') ? 'warning' : 'information')),
      })), { title: '逆引き', lines, icons: [icon] });
      await page.keyboard.press('Enter');
      if (back) {
        await waitFor(page, () => document.getElementById('ReverseBox').open);
        assert.equal(await focused(page), 'ReverseField');
        assert.deepEqual(await page.$eval('#ReverseField', (field) => [field.value,
          field.value.slice(field.selectionStart, field.selectionEnd)]), [typed, typed]);
        await page.keyboard.press('Escape');
      }
      await closed(page);
      assert.equal(await focused(page), 'reverse');
      assert.deepEqual(await form(page), before);
      assert.deepEqual(before.marks, markColours(['黄', '紫', '金']));
      await page.close();
    });
  }

  // As the desktop's boxes: Return presses the default button wherever the focus is in the
  // box, and no second box opens over one that is open or about to open.
  test('a double click on 計算 opens one box, which Return closes, as after a click on any part',
    async () => {
      const page = await open();
      const button = await (await page.$('#Command1')).boundingBox();
      await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2,
        { count: 2 });
      await waitFor(page, () => document.getElementById('MissingSelectionBox').open);
      const parts = ['.box-title', '.box-body', '.box-icon', '#MissingSelectionText'];
      for (const part of [null, ...parts]) {
        if (part) {
          await page.click('#Command1');
          await waitFor(page, () => document.getElementById('MissingSelectionBox').open);
          const box = await (await page.$(`#MissingSelectionBox ${part}`)).boundingBox();
          await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        }
        assert.equal(await page.evaluate(() => document.querySelectorAll('dialog[open]').length),
          1, `one box open ${part ? `after a click on ${part}` : 'after the double click'}`);
        await page.keyboard.press('Enter');
        await closed(page);
        assert.equal(await focused(page), 'Command1');
      }
      await page.close();
    });

  test('Return again while the message is on its way opens no second box', async () => {
    const page = await open();
    await openReverse(page, 'abc');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await waitFor(page, () => document.getElementById('ReverseMessageBox').open);
    assert.deepEqual(await page.$$eval('dialog[open]', (open) => open.map((box) => box.id)),
      ['ReverseMessageBox']);
    await page.keyboard.press('Enter');
    await closed(page);
    await page.close();
  });

  // An input method's keys are its own: Return confirms a conversion (isComposing, or after
  // it has ended with the key code 229, as Safari sends it), Escape cancels one.
  test('keys an input method composes with leave the box open', async () => {
    const page = await open();
    await openReverse(page, '2.2m');
    const stillOpen = await page.evaluate(() => {
      const field = document.getElementById('ReverseField');
      const send = (key, init, keyCode) => {
        const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true,
          ...init });
        if (keyCode)
          Object.defineProperty(event, 'keyCode', { get: () => keyCode });
        field.dispatchEvent(event);
        return document.getElementById('ReverseBox').open;
      };
      return [send('Enter', { isComposing: true }), send('Process', {}, 229),
        send('Enter', {}, 229), send('Escape', { isComposing: true })];
    });
    assert.deepEqual(stillOpen, [true, true, true, true]);
    await page.keyboard.press('Enter');
    await waitFor(page, () => document.getElementById('Label1').textContent === '2.2ｍＨです。');
    await page.close();
  });

  // WCAG 1.4.11: 3:1 against the box behind it, in both palettes.
  for (const palette of ['ja', 'dark']) {
    test(`the focus seen in every box, ${palette === 'ja' ? 'light' : 'dark'}`, async () => {
      const page = await open(palette);
      const ring = () => page.evaluate(() => {
        const style = getComputedStyle(document.activeElement);
        return { style: style.outlineStyle, width: parseFloat(style.outlineWidth),
          colour: style.outlineColor,
          behind: getComputedStyle(document.activeElement.closest('dialog')).backgroundColor };
      });
      // On the form: the menu's commands by their highlight on its face, the controls on the
      // drawing by their ring on its fixed light grey.
      for (let tab = 0; tab < 8; ++tab) {
        await page.keyboard.press('Tab');
        const seen = await page.evaluate(() => {
          const focus = document.activeElement;
          const style = getComputedStyle(focus);
          return { id: focus.id, style: style.outlineStyle, width: parseFloat(style.outlineWidth),
            colour: style.outlineColor, background: style.backgroundColor,
            face: getComputedStyle(document.getElementById('Form1')).backgroundColor };
        });
        if (['ver', 'reverse', 'photo'].includes(seen.id)) {
          assert.ok(contrast(rgb(seen.background), rgb(seen.face)) >= 3,
            `${seen.id}: ${seen.background} on ${seen.face}`);
        } else if (seen.id !== 'Picture1') {
          assert.equal(seen.style, 'solid', seen.id);
          assert.ok(contrast(rgb(seen.colour), shapes.background) >= 3,
            `${seen.id}: ${seen.colour} on the drawing`);
        }
      }
      await openReverse(page, 'abc');
      const rings = { field: await ring() };
      await page.keyboard.press('Tab');
      rings.ok = await ring();
      await page.keyboard.press('Enter');
      await waitFor(page, () => document.getElementById('ReverseMessageBox').open);
      rings.message = await ring();
      for (const [where, seen] of Object.entries(rings)) {
        assert.equal(seen.style, 'solid', where);
        assert.ok(seen.width >= 2, `${where}: ${seen.width} px`);
        assert.ok(contrast(rgb(seen.colour), rgb(seen.behind)) >= 3,
          `${where}: ${seen.colour} on ${seen.behind}`);
      }
      await page.keyboard.press('Enter');
      await closed(page);
      await page.close();
    });
  }

  test('Escape cancels: nothing changes, and the field starts empty again', async () => {
    const page = await open();
    const before = await form(page);
    await openReverse(page, '2.2m');
    await page.keyboard.press('Escape');
    await closed(page);
    assert.equal(await focused(page), 'reverse');
    assert.deepEqual(await form(page), before);
    assert.deepEqual(before.marks, shapes.faces.map(() => shapes.blankMark));
    await openReverse(page, '');
    assert.equal(await page.$eval('#ReverseField', (field) => field.value), '');
    await page.close();
  });

  test('in German, the decimal comma: 4,7μ', async () => {
    const page = await open('de');
    await openReverse(page, '4,7μ');
    await page.keyboard.press('Enter');
    await waitFor(page, () => document.getElementById('Label1').textContent === '4,7μＨです。');
    assert.deepEqual((await form(page)).lists, ['黄', '紫', '金']);
    await page.close();
  });
});
