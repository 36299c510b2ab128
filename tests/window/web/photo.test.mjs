// 写真 as a person uses it on the page: the photo given to the box's file input (as the file
// chooser gives it), taps by the pointer, the crosshair by the keys, OK; what cannot be read
// gets its box; the photo's code comes only when the box is first opened and makes no request
// for the photo.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { deflateSync } from 'node:zlib';
import { serve, site, waitFor } from './site.mjs';
import { allowClipboard, engine, launch, problems, watchProblems } from './engines.mjs';

// A part on paper with three marks, 黄 紫 赤 (4.7 mH), as photographed in daylight.
const width = 600;
const height = 400;
const marks = [[200, 150], [400, 150], [470, 260]];
const paints = [[220, 185, 40], [110, 70, 140], [170, 40, 40]];

function crc32(bytes) {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k)
      crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function png(pixel) {
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      rows.set(pixel(x + 0.5, y + 0.5), y * (width * 3 + 1) + 1 + x * 3);
  const chunk = (kind, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length);
    head.write(kind, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])));
    return Buffer.concat([head, data, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

const photo = png((x, y) => {
  const mark = marks.findIndex(([mx, my]) => Math.hypot(x - mx, y - my) <= 16);
  if (mark >= 0)
    return paints[mark];
  const inBody = x >= 120 && x <= 540 && y >= 90 && y <= 320;
  return inBody ? [150, 190, 215] : [235, 235, 230];
});

let server;
let browser;
before(async () => {
  server = await serve(site);
  browser = await launch({ clipboard: true });
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

async function open() {
  const page = await browser.newPage({ width: 1000, height: 760 });
  watchProblems(page);
  await page.goto(server.url, { waitUntil: 'load' });
  return page;
}

const requested = (page) => page.evaluate(() => performance.getEntriesByType('resource')
  .map((entry) => new URL(entry.name).pathname.slice(1)));

// Opens 写真 from its button, with the keys.
async function openPhoto(page) {
  await page.focus('#photo');
  await page.keyboard.press('Enter');
  await waitFor(page, () => document.getElementById('PhotoBox')?.open);
}

// The file as the file chooser gives it to the box's input.
async function give(page, bytes, name, type) {
  await page.evaluate((base64, fileName, fileType) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName, { type: fileType }));
    const input = document.getElementById('PhotoFile');
    input.files = transfer.files;
    input.dispatchEvent(new Event('change'));
  }, bytes.toString('base64'), name, type);
}

async function giveFixture(page) {
  await give(page, photo, 'part.png', 'image/png');
  await waitFor(page, () => document.getElementById('PhotoInstruction').textContent
    === '1番目の印を押して下さい。');
}

// Where a photo pixel's centre is in the viewport, the photo (of the given size) fitted to its
// area.
async function pointOf(page, [x, y], [photoWidth, photoHeight] = [width, height]) {
  const area = await page.$eval('#PhotoArea', (canvas) => {
    const { left, top, width: w, height: h } = canvas.getBoundingClientRect();
    return { left: left + canvas.clientLeft, top: top + canvas.clientTop, w, h };
  });
  const scale = Math.min(area.w / photoWidth, area.h / photoHeight);
  return { x: area.left + (area.w - photoWidth * scale) / 2 + (x + 0.5) * scale,
    y: area.top + (area.h - photoHeight * scale) / 2 + (y + 0.5) * scale, scale };
}

const state = (page) => page.evaluate(() => ({
  instruction: document.getElementById('PhotoInstruction')?.textContent,
  picks: [1, 2, 3].map((n) => document.getElementById(`PhotoPick${n}`)?.textContent),
  lists: [1, 2, 3].map((n) => document.getElementById(`Combo${n}`).value),
  result: document.getElementById('Label1').textContent,
  open: !!document.getElementById('PhotoBox')?.open,
  focused: document.activeElement.id,
}));

describe('写真', () => {
  test('the first visit has none of its code; the box loads it, and taps and OK set the lists',
    async () => {
      const page = await open();
      const firstVisit = await requested(page);
      assert.deepEqual(firstVisit.filter((file) => file.startsWith('photo')), []);
      await openPhoto(page);
      const box = await page.$eval('#PhotoBox', (dialog) => ({
        title: dialog.querySelector('.box-title').textContent,
        described: document.getElementById(dialog.getAttribute('aria-describedby')).textContent,
        buttons: [...dialog.querySelectorAll('button')].map((button) => button.textContent),
        capture: [document.getElementById('PhotoFile').accept,
          document.getElementById('PhotoFile').getAttribute('capture')],
        area: [document.getElementById('PhotoArea').clientWidth / innerWidth,
          document.getElementById('PhotoArea').clientHeight / innerHeight],
      }));
      assert.equal(box.title, '写真');
      assert.equal(box.described, '「写真を選ぶ…」で部品の写真を開くか、貼り付けて下さい。');
      assert.deepEqual(box.buttons, ['写真を選ぶ…', 'OK', 'キャンセル']);
      assert.deepEqual(box.capture, ['image/*', 'environment']);
      assert.ok(box.area[0] >= 0.79 && box.area[1] >= 0.79, `area ${box.area}`);
      assert.equal((await state(page)).focused, 'PhotoChoose');

      await giveFixture(page);
      for (const mark of marks) {
        const { x, y } = await pointOf(page, mark);
        await page.mouse.click(x, y);
      }
      await waitFor(page, () => document.getElementById('PhotoPick3').textContent !== '');
      const picked = await state(page);
      assert.match(picked.picks[0], /^1：黄（次点 .）$/);
      assert.match(picked.picks[1], /^2：紫（次点 .）$/);
      assert.match(picked.picks[2], /^3：赤（次点 .）$/);
      assert.equal(picked.instruction, 'OKを押すと、3つのリストに色が入ります。');
      await page.click('#PhotoOk');
      await waitFor(page, () => document.getElementById('Label1').textContent !== '');
      const after = await state(page);
      assert.deepEqual(after.lists, ['黄', '紫', '赤']);
      assert.equal(after.result, '4.7ｍＨです。');
      assert.equal(after.focused, 'photo');
      // Nothing was asked for the photo: only the box's own files came.
      // (The core, the manifest, its icons and the worker may come late, as on any first visit.)
      assert.deepEqual((await requested(page)).filter((file) => !firstVisit.includes(file)
        && !/^(core\.wasm|manifest\.webmanifest|icon-\d+\.png|sw\.js)$/.test(file)).sort(),
      ['photo.css', 'photo.js', 'photo.wasm']);
      assert.deepEqual(await problems(page), []);
    });

  test('a photo over 12 megapixels, stored sideways as a phone stores it, is scaled as it is '
    + 'decoded and read upright', async () => {
    const page = await open();
    // Upright 3200 x 4800 (15.4 megapixels): the part upright, its marks 黄 紫 赤 down it.
    const upright = [3200, 4800];
    const bigMarks = [[1600, 1300], [1600, 2300], [1600, 3500]];
    const jpeg = Buffer.from(await page.evaluate(async ([w, h], places, colours) => {
      // Stored turned a quarter to the left: orientation 6 turns it back.
      const canvas = Object.assign(document.createElement('canvas'), { width: h, height: w });
      const context = canvas.getContext('2d');
      context.setTransform(0, -1, 1, 0, 0, w);
      context.fillStyle = 'rgb(235,235,230)';
      context.fillRect(0, 0, w, h);
      context.fillStyle = 'rgb(150,190,215)';
      context.fillRect(900, 700, 1400, 3400);
      places.forEach(([x, y], i) => {
        context.fillStyle = `rgb(${colours[i]})`;
        context.beginPath();
        context.arc(x, y, 220, 0, 2 * Math.PI);
        context.fill();
      });
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.9));
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = '';
      bytes.forEach((byte) => { text += String.fromCharCode(byte); });
      return btoa(text);
    }, upright, bigMarks, paints), 'base64');
    const tiff = Buffer.from([0x4d, 0x4d, 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1,
      0, 6, 0, 0, 0, 0, 0, 0]);
    const exif = Buffer.concat([Buffer.from('Exif\0\0', 'latin1'), tiff]);
    const segment = Buffer.concat([Buffer.from([0xff, 0xe1, (exif.length + 2) >> 8,
      (exif.length + 2) & 0xff]), exif]);
    const turned = Buffer.concat([jpeg.subarray(0, 2), segment, jpeg.subarray(2)]);

    // What the page asks the browser to decode, and what it gets.
    await page.evaluate(() => {
      const decode = window.createImageBitmap;
      window.decodes = [];
      window.createImageBitmap = async (source, ...rest) => {
        const bitmap = await decode(source, ...rest);
        if (source instanceof Blob)
          window.decodes.push([rest.at(-1)?.resizeWidth, rest.at(-1)?.resizeHeight,
            bitmap.width, bitmap.height]);
        return bitmap;
      };
    });
    await openPhoto(page);
    await give(page, turned, 'IMG_0002.JPG', 'image/jpeg');
    await waitFor(page, () => document.getElementById('PhotoInstruction').textContent
      === '1番目の印を押して下さい。');
    // Scaled to 12 megapixels as it was decoded, its shape kept: upright, not squeezed.
    assert.deepEqual(await page.evaluate(() => window.decodes), [[2828, 4242, 2828, 4242]]);
    for (const mark of bigMarks) {
      const { x, y } = await pointOf(page, mark, upright);
      await page.mouse.click(x, y);
    }
    await waitFor(page, () => document.getElementById('PhotoPick3').textContent !== '');
    const picked = await state(page);
    assert.deepEqual(picked.picks.map((line) => line.slice(0, 3)), ['1：黄', '2：紫', '3：赤']);
    assert.deepEqual(await problems(page), []);
  });

  test('by the keys alone: the crosshair, Space, Backspace, Return; each pick is announced',
    async () => {
      const page = await open();
      await openPhoto(page);
      await giveFixture(page);
      assert.equal((await state(page)).focused, 'PhotoArea');
      let at = [width / 2, height / 2];
      const announced = [];
      const go = async (mark) => {
        const { scale } = await pointOf(page, mark);
        for (const [axis, forward, back] of [[0, 'ArrowRight', 'ArrowLeft'], [1, 'ArrowDown', 'ArrowUp']]) {
          const screen = Math.round((mark[axis] + 0.5 - at[axis]) * scale);
          const key = screen > 0 ? forward : back;
          await page.keyboard.down('Shift');
          for (let i = 0; i < Math.floor(Math.abs(screen) / 10); ++i)
            await page.keyboard.press(key);
          await page.keyboard.up('Shift');
          for (let i = 0; i < Math.abs(screen) % 10; ++i)
            await page.keyboard.press(key);
        }
        at = [mark[0] + 0.5, mark[1] + 0.5];
        await page.keyboard.press(' ');
      };
      await go(marks[0]);
      await go(marks[2]);
      await waitFor(page, () => document.getElementById('PhotoPick2').textContent !== '');
      assert.match((await state(page)).picks[1], /^2：赤/);
      await page.keyboard.press('Backspace');
      assert.equal((await state(page)).picks[1], '');
      await go(marks[1]);
      announced.push(await page.$eval('#PhotoBox [aria-live]', (p) => p.textContent));
      await go(marks[2]);
      announced.push(await page.$eval('#PhotoBox [aria-live]', (p) => p.textContent));
      assert.match(announced[0], /^2番目の印：紫、次点は.$/);
      assert.match(announced[1], /^3番目の印：赤、次点は.$/);
      await page.keyboard.press('Enter');
      await waitFor(page, () => !document.querySelector('dialog[open]'));
      const after = await state(page);
      assert.deepEqual(after.lists, ['黄', '紫', '赤']);
      assert.equal(after.focused, 'photo');
      assert.deepEqual(await problems(page), []);
    });

  // A pinch on a touch screen, through the browser's own touch input (Chromium's by the DevTools
  // protocol, Firefox's by WebDriver BiDi; WebKitGTK's WebDriver has no touch): two fingers
  // apart about the third mark zoom in about it, and the mark then covers the ring of paper
  // around it.
  test('a pinch zooms about the fingers', { skip: process.env.MAKIMAKIN_ENGINE === 'webkit' },
    async () => {
      const page = await browser.newPage({ width: 1000, height: 760, hasTouch: true });
      watchProblems(page);
      await page.goto(server.url, { waitUntil: 'load' });
      await openPhoto(page);
      await giveFixture(page);
      const { x, y, scale } = await pointOf(page, marks[2]);
      // 24 photo pixels right of the mark's centre: paper before (its radius is 16), mark after.
      const beside = [Math.round(x + 24 * scale), Math.round(y)];
      const colourAt = (point) => page.evaluate(([px, py]) => {
        const canvas = document.getElementById('PhotoArea');
        const box = canvas.getBoundingClientRect();
        const ratio = canvas.width / box.width;
        return [...canvas.getContext('2d').getImageData(Math.round((px - box.left) * ratio),
          Math.round((py - box.top) * ratio), 1, 1).data].slice(0, 3);
      }, point);
      const red = (rgb) => rgb[0] > 140 && rgb[1] < 80;
      assert.ok(!red(await colourAt(beside)), 'paper beside the mark before');
      const spreads = [30, 40, 50, 60, 70, 80];
      if (process.env.MAKIMAKIN_ENGINE === 'chromium') {
        const session = await page.createCDPSession();
        const touch = (type, spread) => session.send('Input.dispatchTouchEvent', { type,
          touchPoints: type === 'touchEnd' ? [] : [{ x: x - spread, y, id: 1 }, { x: x + spread, y, id: 2 }] });
        await touch('touchStart', 20);
        for (const spread of spreads)
          await touch('touchMove', spread);
        await touch('touchEnd', 80);
      } else {
        // Both fingers in one WebDriver BiDi command, at whole pixels, through puppeteer's own
        // browsing context (its touchscreen sends a finger at a time with a contact size, which
        // Firefox refuses); that part of puppeteer-core is not public, and the lock file pins it.
        const [cx, cy] = [Math.round(x), Math.round(y)];
        const finger = (id, side) => ({ type: 'pointer', id, parameters: { pointerType: 'touch' },
          actions: [{ type: 'pointerMove', x: cx + side * 20, y: cy }, { type: 'pointerDown', button: 0 },
            ...spreads.map((spread) => ({ type: 'pointerMove', x: cx + side * spread, y: cy, duration: 16 })),
            { type: 'pointerUp', button: 0 }] });
        await page.mainFrame().browsingContext.performActions([finger('left', -1), finger('right', 1)]);
      }
      assert.ok(red(await colourAt([Math.round(x), Math.round(y)])), 'the mark stays under the fingers');
      assert.ok(red(await colourAt(beside)), 'the mark now covers what was paper beside it');
      assert.deepEqual(await problems(page), []);
    });

  // The page's script puts the photo on the browser's clipboard, and Ctrl+V is a real key
  // press: the browser makes the paste. Chromium only: headless Firefox's clipboard keeps no
  // image (its paste comes empty), and WebKitGTK's WebDriver has no way to put one there.
  test('a photo copied to the clipboard comes in by Ctrl+V', { skip: engine !== 'chromium' },
    async () => {
      const page = await open();
      await openPhoto(page);
      await allowClipboard(page);
      await page.evaluate(async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        await navigator.clipboard.write([new ClipboardItem({
          'image/png': new Blob([bytes], { type: 'image/png' }) })]);
      }, photo.toString('base64'));
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyV');
      await page.keyboard.up('Control');
      await waitFor(page, () => document.getElementById('PhotoInstruction').textContent
        === '1番目の印を押して下さい。');
      const { x, y } = await pointOf(page, marks[1]);
      await page.mouse.click(x, y);
      await waitFor(page, () => document.getElementById('PhotoPick1').textContent !== '');
      assert.match((await state(page)).picks[0], /^1：紫/);
      assert.deepEqual(await problems(page), []);
    });

  test('Escape and キャンセル change nothing', async () => {
    const page = await open();
    for (const leave of ['Escape', 'cancel']) {
      await openPhoto(page);
      await giveFixture(page);
      for (const mark of marks) {
        const { x, y } = await pointOf(page, mark);
        await page.mouse.click(x, y);
      }
      if (leave === 'Escape')
        await page.keyboard.press('Escape');
      else
        await page.click('#PhotoCancel');
      await waitFor(page, () => !document.querySelector('dialog[open]'));
      const after = await state(page);
      assert.deepEqual(after.lists, ['', '', ''], leave);
      assert.equal(after.result, '', leave);
    }
  });

  test('a photo whose pixels cannot be read back (the browser out of memory) leaves no photo '
    + 'shown whose taps would read another\'s pixels', async () => {
    const page = await open();
    await openPhoto(page);
    await giveFixture(page);
    await page.evaluate(() => {
      CanvasRenderingContext2D.prototype.getImageData = () => {
        throw new RangeError('out of memory');
      };
    });
    await give(page, photo, 'again.png', 'image/png');
    await waitFor(page, () => document.getElementById('PhotoMessageBox')?.open);
    assert.equal(await page.$eval('#PhotoMessageText', (text) => text.textContent),
      '写真を読み込めませんでした。ファイルが壊れている可能性があります。');
    await page.keyboard.press('Enter');
    await waitFor(page, () => !document.getElementById('PhotoMessageBox').open);
    const { x, y } = await pointOf(page, marks[0]);
    await page.mouse.click(x, y);
    const now = await state(page);
    assert.deepEqual([now.instruction, now.picks, now.open],
      ['「写真を選ぶ…」で部品の写真を開くか、貼り付けて下さい。', ['', '', ''], true]);
  });

  test('what cannot be read gets a box titled 写真, and nothing changes', async () => {
    const page = await open();
    await openPhoto(page);
    await giveFixture(page);
    const { x, y } = await pointOf(page, marks[0]);
    await page.mouse.click(x, y);
    const rows = [
      ['notes.txt', 'text/plain', Buffer.from('47uH, 2A\n'),
        '画像ではないファイルです。写真を選んで下さい。'],
      ['broken.jpg', 'image/jpeg', Buffer.concat([Buffer.from([0xff, 0xd8, 0xff, 0xe0]),
        Buffer.alloc(64, 0x5a)]), '写真を読み込めませんでした。ファイルが壊れている可能性があります。'],
      ['IMG_0001.HEIC', '', Buffer.concat([Buffer.from([0, 0, 0, 0x18]),
        Buffer.from('ftypheic\0\0\0\0mif1heic', 'latin1'), Buffer.alloc(64)]),
      'この形式の写真は読めません。JPEGかPNGで保存して下さい。'],
      ['', '', null, 'クリップボードに写真がありません。'],
    ];
    for (const [name, type, bytes, message] of rows) {
      if (bytes)
        await give(page, bytes, name, type);
      else
        await page.evaluate(() => document.getElementById('PhotoArea').dispatchEvent(
          new ClipboardEvent('paste', { clipboardData: new DataTransfer(), bubbles: true })));
      await waitFor(page, () => document.getElementById('PhotoMessageBox')?.open);
      assert.deepEqual(await page.$eval('#PhotoMessageBox', (box) => [
        box.querySelector('.box-title').textContent, box.querySelector('#PhotoMessageText').textContent]),
      ['写真', message], name || 'paste');
      // The message is modal to the box under it: a click on キャンセル there does nothing.
      const { x: cx, y: cy, width: cw, height: ch } = await (await page.$('#PhotoCancel')).boundingBox();
      await page.mouse.click(cx + cw / 2, cy + ch / 2);
      await page.keyboard.press('Enter');
      await waitFor(page, () => !document.getElementById('PhotoMessageBox').open);
      const now = await state(page);
      assert.match(now.picks[0], /^1：黄/, name);
      assert.equal(now.instruction, '2番目の印を押して下さい。', name);
      assert.ok(now.open, `${name}: the 写真 box stays`);
      assert.ok(await page.$eval('#Form1', (form) => form.classList.contains('under-box')),
        `${name}: the form still takes no clicks`);
    }
  });
});
