// The first visit loads what the worker keeps, and the worker: at most 20 KiB gzipped. The
// plain core, which only a browser without WebAssembly loads, and the core's bytes as a
// script, only for a page opened from disk, are not among them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { site } from './site.mjs';

test('the first visit is at most 20 KiB gzipped', () => {
  const worker = readFileSync(`${site}/sw.js`, 'utf8');
  const kept = worker.match(/\bFILES\s*=\s*\[([^\]]*)\]/)[1].split(',')
    .map((name) => name.trim().slice(1, -1)).filter((name) => name !== './');
  assert.ok(kept.includes('core.wasm') && kept.includes('index.html'), kept.join(' '));
  let total = 0;
  for (const file of readdirSync(site).sort()) {
    const data = readFileSync(`${site}/${file}`);
    const gzipped = gzipSync(data, { level: 9 }).length;
    const first = file === 'sw.js' || kept.includes(file);
    console.log(`${file}: ${data.length} bytes, ${gzipped} gzipped${first ? '' : ', not loaded'}`);
    if (first)
      total += gzipped;
  }
  console.log(`first visit: ${total} bytes gzipped`);
  assert.ok(total <= 20 * 1024, `${total} bytes`);
});
