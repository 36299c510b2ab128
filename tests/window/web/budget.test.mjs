// The first visit loads the whole site, the worker's copy included: at most 32 KiB gzipped.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { site } from './site.mjs';

test('the whole site is at most 32 KiB gzipped', () => {
  let total = 0;
  for (const file of readdirSync(site).sort()) {
    const data = readFileSync(`${site}/${file}`);
    const gzipped = gzipSync(data, { level: 9 }).length;
    console.log(`${file}: ${data.length} bytes, ${gzipped} gzipped`);
    total += gzipped;
  }
  console.log(`total: ${total} bytes gzipped`);
  assert.ok(total <= 32 * 1024, `${total} bytes`);
});
