// Every selection the lists allow, the incomplete ones too, through each build of the core
// as the page loads it (WebAssembly, and plain JavaScript for browsers without it), against
// the native core: the same texts, byte for byte, with the separators of Japanese, German and
// French (a separator of more than one byte).
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { site, selectionsProgram } from './site.mjs';

const require = createRequire(import.meta.url);
const cores = [['WebAssembly', 'core.js'], ['plain JavaScript', 'core-plain.js']];
const separators = [['ja', '.', ','], ['de', ',', '.'], ['fr', ',', '\u202f']];

for (const [build, file] of cores) {
  const core = await require(`${site}/${file}`)();
  for (const [language, decimal, grouping] of separators) {
    test(`every selection in ${language}, ${build}`, () => {
      const lines = execFileSync(selectionsProgram, [decimal, grouping], { encoding: 'utf8' })
        .trimEnd().split('\n');
      assert.equal(lines.length, 11 * 11 * 13);
      let complete = 0;
      for (const line of lines) {
        const [first, second, multiplier, expected] = line.split('\t');
        const text = core.ccall('makimakin_evaluate', 'string',
          ['string', 'string', 'string', 'string', 'string'],
          [first, second, multiplier, decimal, grouping]);
        assert.equal(text, expected, `${first} ${second} ${multiplier}`);
        if (expected)
          ++complete;
      }
      assert.equal(complete, 1200);
    });
  }
}
