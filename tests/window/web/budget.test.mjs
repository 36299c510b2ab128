// The first visit loads the whole site, the worker's copy included, but for what the worker
// names as a fallback (the plain core), which only a browser without WebAssembly loads: at
// most 32 KiB gzipped.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { site } from './site.mjs';

test('the first visit is at most 32 KiB gzipped', () => {
  const fallbacks = readFileSync(`${site}/sw.js`, 'utf8').match(/const FALLBACK_FILES = \[(.*)\];/)[1]
    .split(',').map((name) => name.trim().slice(1, -1));
  assert.ok(fallbacks.length > 0);
  let total = 0;
  for (const file of readdirSync(site).sort()) {
    const data = readFileSync(`${site}/${file}`);
    const gzipped = gzipSync(data, { level: 9 }).length;
    const fallback = fallbacks.includes(file);
    console.log(`${file}: ${data.length} bytes, ${gzipped} gzipped${fallback ? ', a fallback' : ''}`);
    if (!fallback)
      total += gzipped;
  }
  console.log(`first visit: ${total} bytes gzipped`);
  assert.ok(total <= 32 * 1024, `${total} bytes`);
});
