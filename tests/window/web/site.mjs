// What the web tests share: where the built site is, a small static server for it that can
// be stopped and started again on the same port, the browser of the engine under test, the
// form's twips as the shared layout header gives them, and the pixels of screenshots.
import { createServer } from 'node:http';
import { readFile, readFileSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { after, before } from 'node:test';
import { inflateSync } from 'node:zlib';
import { launch as launchEngine, pageWatcher } from './engines.mjs';

export { launchChromium as launch } from './engines.mjs';

export const site = process.env.MAKIMAKIN_WEB_SITE;
export const source = process.env.MAKIMAKIN_SOURCE_DIR;
export const selectionsProgram = process.env.MAKIMAKIN_SELECTIONS;

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.png': 'image/png',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
};

// Serves FOLDER at http://127.0.0.1:PORT/ (a free port unless given). ANSWER(path), where
// given, may answer a request in the files' place with { status, type, body } (or a promise of
// it, to hold the answer back); where it returns nothing, the file is sent. stop() closes every
// connection at once, as a server that has gone away. Where the engine's pages need a watcher
// of their errors, every page gets it as its first script.
const watched = (page) => (pageWatcher
  ? String(page).replace('<head>', `<head><script src="${pageWatcher.path}"></script>`) : page);

export async function serve(folder, { port = 0, answer } = {}) {
  const requests = [];
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    if (pageWatcher && path === pageWatcher.path) {
      response.writeHead(200, { 'Content-Type': types['.js'] }).end(pageWatcher.source);
      return;
    }
    requests.push(path);
    const own = await answer?.(path);
    if (own) {
      const type = own.type ?? types[extname(path)] ?? 'application/octet-stream';
      response.writeHead(own.status ?? 200, { 'Content-Type': type });
      response.end(type.startsWith('text/html') ? watched(own.body) : own.body);
      return;
    }
    const file = normalize(join(folder, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(folder)) {
      response.writeHead(403).end();
      return;
    }
    readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      response.end(extname(file) === '.html' ? watched(data) : data);
    });
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    requests,
    stop: () => new Promise((resolve) => {
      if (!server.listening)
        return resolve();
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// The numbers of the shared headers, as the page maker writes them beside the site.
const numbers = JSON.parse(readFileSync(process.env.MAKIMAKIN_NUMBERS
  || `${site}/../numbers.json`, 'utf8'));

// The twips of the layout, by name: rectangles as { left, top, width, height }, lines as
// { x1, y1, x2, y2 }, single numbers as they are.
export const layoutTwips = () => numbers.twips;

// The page's palettes by name (LightPage, DarkPage): { face: [r, g, b], ... }.
export const pagePalette = (name) => numbers.palettes[name];

// The drawing in its own pixels: the body, the marks and their faces as { left, top, width,
// height }, the body's corner radius, and the colours as [red, green, blue], the marks' in
// the order of the colour table.
export const drawingShapes = () => numbers.drawing;

// The pixels of a PNG as { width, height, rgb(x, y) }: 8 bits a sample, not interlaced, as
// browsers' screenshots and the drawing's bitmap are.
export function decodePng(png) {
  const width = png.readUInt32BE(16);
  const height = png.readUInt32BE(20);
  const [depth, type, , , interlace] = png.subarray(24, 29);
  if (depth !== 8 || interlace !== 0)
    throw new Error(`PNG of ${depth} bits, interlace ${interlace}`);
  const chunks = [];
  let palette;
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const kind = png.toString('latin1', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (kind === 'IDAT')
      chunks.push(data);
    else if (kind === 'PLTE')
      palette = data;
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  const stride = width * channels;
  const packed = inflateSync(Buffer.concat(chunks));
  const rows = Buffer.alloc(stride * height);
  // Each row is filtered against the one above it (PNG's five filters).
  for (let y = 0; y < height; ++y) {
    const filter = packed[y * (stride + 1)];
    const line = packed.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const corner = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      const paeth = () => {
        const p = left + up - corner;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        return a <= b && a <= c ? left : b <= c ? up : corner;
      };
      const predicted = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
      rows[y * stride + i] = (line[i] + predicted) & 0xff;
    }
  }
  return {
    width,
    height,
    rgb(x, y) {
      const at = (y * width + x) * channels;
      if (type === 3)
        return [...palette.subarray(rows[at] * 3, rows[at] * 3 + 3)];
      if (type < 2)
        return [rows[at], rows[at], rows[at]];
      return [...rows.subarray(at, at + 3)];
    },
  };
}

// A computed style's colour ("rgb(1, 2, 3)", "rgba(...)") as [red, green, blue].
export const rgb = (text) => text.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number);

// WCAG's contrast ratio of two colours [r, g, b].
export function contrast(a, b) {
  const luminance = (rgb) => {
    const [r, g, bl] = rgb.map((c) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

// The colours [red, green, blue] at whole-pixel POINTS [x, y] of a PNG.
export function colourAt(png, points) {
  const image = decodePng(png);
  return points.map(([x, y]) => image.rgb(x, y));
}

// Polls CONDITION (a function run in the page, with ARGS) until it holds or the time is up.
export async function waitFor(page, condition, ...args) {
  for (const end = Date.now() + 10000; ;) {
    // A page that is being left for the next one is asked again once the next is there.
    const holds = await page.evaluate(condition, ...args).catch((error) => {
      if (/context was destroyed|navigat/i.test(error.message))
        return false;
      throw error;
    });
    if (holds)
      return;
    if (Date.now() > end)
      throw new Error(`timed out waiting for ${condition}`);
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
}

// One browser and one server of the built site for the suite that calls it, from its first
// test to its last: returns them as { browser, server } once the suite runs.
export function suiteBrowser(options) {
  const suite = {};
  before(async () => {
    suite.server = await serve(site);
    suite.browser = await launchEngine(options);
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.stop();
  });
  return suite;
}

// Chooses a colour in a list with the keys, as a person does on the desktop: Home for the
// first colour, then Down until the list shows the one wanted (a key the page has not taken
// yet is not lost, only waited for).
export async function choose(page, list, colour) {
  await page.focus(`#${list}`);
  await page.keyboard.press('Home');
  for (let presses = 0; presses < 12; ++presses) {
    if (await page.$eval(`#${list}`, (select) => select.value) === colour)
      return;
    await page.keyboard.press('ArrowDown');
  }
  throw new Error(`${list} does not offer ${colour}`);
}

// Chooses the three colours, clicks 計算 and waits for the result EXPECTED.
export async function calculate(page, colours, expected) {
  for (const [index, colour] of colours.entries())
    await choose(page, `Combo${index + 1}`, colour);
  await page.click('#Command1');
  await waitFor(page, (text) => document.getElementById('Label1').textContent === text, expected);
}

// Clicks 逆引き, types TYPED and Return, and waits for the result EXPECTED.
export async function lookUp(page, typed, expected) {
  await page.click('#reverse');
  await waitFor(page, () => document.getElementById('ReverseBox').open);
  await page.keyboard.type(typed);
  await page.keyboard.press('Enter');
  await waitFor(page, (text) => document.getElementById('Label1').textContent === text, expected);
}
