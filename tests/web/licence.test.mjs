// Every copy of the page must carry the licence: the page is handed on
// alone (mailed, uploaded to a course platform).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

const root = new URL('../../', import.meta.url);

test('the page carries the licence whole', () => {
  const licence = readFileSync(new URL('LICENSE', root), 'utf8').trim();
  const page = readFileSync(new URL('build-web/bandgap.html', root), 'utf8');
  assert.ok(page.includes(licence), 'LICENSE is not in build-web/bandgap.html');
});
