// The 写真 box on the page with a large photo, in Chromium or Firefox (MAKIMAKIN_ENGINE): the
// time from the file given to the box to the box asking for the first tap, and the peak
// memory of the processes that hold the page, against the browser's own whole decode of the
// same file in a fresh browser (the reference).
//
//   node bench/photodecode.mjs box|reference PHOTO.jpg
//
// Prints "milliseconds peak-KiB" on one line. Needs MAKIMAKIN_WEB_SITE (the built site) and
// the web tests' node modules.
import { readFileSync, readdirSync } from 'node:fs';
import { serve, site, waitFor } from '../tests/window/web/site.mjs';
import { launch } from '../tests/window/web/engines.mjs';

const [mode, photoPath] = process.argv.slice(2);
if (!['box', 'reference'].includes(mode) || !photoPath) {
  console.error('usage: photodecode.mjs box|reference PHOTO.jpg');
  process.exit(2);
}

// The peak resident memory of the browser's page processes (Chromium's renderers, Firefox's
// content processes), in KiB: where the photo is decoded.
function rendererPeak(browserPid) {
  const parents = new Map();
  const kinds = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      kinds.set(pid, readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
    } catch {
      // gone meanwhile
    }
  }
  const descends = (pid) => {
    for (let at = pid; at && at !== '0' && at !== '1'; at = parents.get(at))
      if (at === String(browserPid))
        return true;
    return false;
  };
  let peak = 0;
  for (const [pid, cmdline] of kinds) {
    if (!/--type=renderer|-contentproc/.test(cmdline) || !descends(pid))
      continue;
    const match = readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmHWM:\s+(\d+)/);
    peak = Math.max(peak, Number(match?.[1] ?? 0));
  }
  return peak;
}

const photo = readFileSync(photoPath);
const server = await serve(site, {
  answer: (path) => (path === '/photo.jpg' ? { type: 'image/jpeg', body: photo } : undefined),
});
const browser = await launch();
try {
  const page = await browser.newPage({ width: 1000, height: 760 });
  await page.goto(server.url, { waitUntil: 'load' });
  // The file as the page would have it from the file chooser, fetched before the clock starts.
  await page.evaluate(async () => {
    window.photoFile = new File([await (await fetch('/photo.jpg')).blob()], 'photo.jpg',
      { type: 'image/jpeg' });
  });
  let milliseconds;
  if (mode === 'box') {
    await page.focus('#photo');
    await page.keyboard.press('Enter');
    await waitFor(page, () => document.getElementById('PhotoBox')?.open);
    // Timed in the page, as the reference is: from the file given to the instruction changed.
    milliseconds = await page.evaluate(() => new Promise((resolve) => {
      const instruction = document.getElementById('PhotoInstruction');
      const started = performance.now();
      new MutationObserver((changes, observer) => {
        if (instruction.textContent === '1番目の印を押して下さい。') {
          observer.disconnect();
          resolve(performance.now() - started);
        }
      }).observe(instruction, { childList: true, characterData: true, subtree: true });
      const transfer = new DataTransfer();
      transfer.items.add(window.photoFile);
      const input = document.getElementById('PhotoFile');
      input.files = transfer.files;
      input.dispatchEvent(new Event('change'));
    }));
  } else {
    milliseconds = await page.evaluate(async () => {
      const started = performance.now();
      const bitmap = await createImageBitmap(window.photoFile, { imageOrientation: 'from-image' });
      // Its pixels are there once it can be drawn.
      const canvas = new OffscreenCanvas(1, 1);
      canvas.getContext('2d').drawImage(bitmap, 0, 0, 1, 1);
      const took = performance.now() - started;
      bitmap.close();
      return took;
    });
  }
  console.log(`${Math.round(milliseconds)} ${rendererPeak(browser.puppeteer.process().pid)}`);
} finally {
  await browser.close();
  await server.stop();
}
