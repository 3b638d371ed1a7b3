// Every copy of the page must carry the licence: the page is handed on
// alone (mailed, uploaded to a course platform).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pagePath, sourceDir } from './support.mjs';

test('the page carries the licence whole', () => {
  const licence = readFileSync(join(sourceDir, 'LICENSE'), 'utf8').trim();
  const page = readFileSync(pagePath, 'utf8');
  assert.ok(page.includes(licence), `LICENSE is not in ${pagePath}`);
});
