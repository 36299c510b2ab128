// Lighthouse with its mobile defaults (a mid-range phone, simulated slow network and CPU)
// against the served page in Debian's Chromium. Accessibility and best practices must be
// perfect and SEO at least 90; the performance score is reported, not asserted, as a
// measure of speed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import lighthouse from 'lighthouse';
import { suiteBrowser } from './site.mjs';

const suite = suiteBrowser({ args: ['--remote-debugging-port=0'] });

test('Lighthouse, mobile', async () => {
  const port = Number(new URL(suite.browser.puppeteer.wsEndpoint()).port);
  const url = suite.server.url.replace('127.0.0.1', 'localhost');
  const { lhr } = await lighthouse(url, { port, logLevel: 'error', output: 'json',
    onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] });
  writeFileSync('lighthouse.json', JSON.stringify(lhr, null, 1));
  const scores = Object.fromEntries(Object.entries(lhr.categories)
    .map(([name, category]) => [name, Math.round(category.score * 100)]));
  console.log('Lighthouse scores:', JSON.stringify(scores));
  const failing = Object.values(lhr.audits)
    .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== 'informative'
      && audit.scoreDisplayMode !== 'manual' && audit.scoreDisplayMode !== 'notApplicable')
    .map((audit) => `${audit.id}: ${audit.score}`);
  console.log('audits below full marks:', failing.join(', ') || 'none');
  assert.equal(scores.accessibility, 100);
  assert.equal(scores['best-practices'], 100);
  assert.ok(scores.seo >= 90, `SEO ${scores.seo}`);
});
