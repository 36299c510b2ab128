// Every selection the lists allow, the incomplete ones too, through each build of the core
// as the page loads it (WebAssembly, and plain JavaScript for browsers without it), against
// the native core: the same texts, byte for byte, with the separators of Japanese, German and
// French (a separator of more than one byte).
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { runInThisContext } from 'node:vm';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { site, selectionsProgram } from './site.mjs';

const require = createRequire(import.meta.url);
// The WebAssembly through the page's loader, from the bytes a page opened from disk takes
// (the same file the browsers stream); the plain core through emscripten's ccall.
runInThisContext(readFileSync(`${site}/core-bytes.js`, 'utf8'));
const cores = [
  ['WebAssembly', async () => require(`${site}/core.js`)()],
  ['plain JavaScript', async () => {
    const plain = await require(`${site}/core-plain.js`)();
    return { call: (name, ...texts) => plain.ccall(name, 'string', texts.map(() => 'string'),
      texts) };
  }],
];
const separators = [['ja', '.', ','], ['de', ',', '.'], ['fr', ',', '\u202f']];

for (const [build, start] of cores) {
  const core = await start();
  for (const [language, decimal, grouping] of separators) {
    test(`every selection in ${language}, ${build}`, () => {
      const lines = execFileSync(selectionsProgram, [decimal, grouping], { encoding: 'utf8' })
        .trimEnd().split('\n');
      assert.equal(lines.length, 11 * 11 * 13);
      let complete = 0;
      for (const line of lines) {
        const [first, second, multiplier, expected] = line.split('\t');
        const text = core.call('makimakin_evaluate', first, second, multiplier, decimal,
          grouping);
        assert.equal(text, expected, `${first} ${second} ${multiplier}`);
        if (expected)
          ++complete;
      }
      assert.equal(complete, 1200);
    });
  }
}
