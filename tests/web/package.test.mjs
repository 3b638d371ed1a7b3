// The SCORM 1.2 packages that tools/build-web.sh makes: what they hold,
// that they are made the same byte for byte, and their manifests checked
// against the ADL SCORM 1.2 schemas by xmllint, which must also refuse
// broken copies.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { pagePath, readZip, sourceDir } from './support.mjs';

const packagePath = join(sourceDir, 'build-web/bandgap-scorm12.zip');
const englishPackagePath = join(sourceDir, 'build-web/bandgap-scorm12-en.zip');
const wrapperSchema = join(sourceDir, 'tests/web/scorm/manifest.xsd');
const licensePath = join(sourceDir, 'LICENSE');

// xmllint's verdict on a manifest: 0 when it is valid.
function validate(manifest) {
  const dir = mkdtempSync(join(tmpdir(), 'bandgap-manifest-'));
  try {
    const file = join(dir, 'imsmanifest.xml');
    writeFileSync(file, manifest);
    const run = spawnSync('xmllint', ['--noout', '--schema', wrapperSchema, file],
      { encoding: 'utf8' });
    return { status: run.status, errors: run.stderr };
  } finally {
    rmSync(dir, { recursive: true });
  }
}

test('the package holds the manifest, the page and the licence, sorted, with fixed dates', () => {
  const bytes = readFileSync(packagePath);
  const files = readZip(bytes);
  const names = existsSync(licensePath) ? ['LICENSE', 'bandgap.html', 'imsmanifest.xml']
    : ['bandgap.html', 'imsmanifest.xml'];
  assert.deepEqual([...files.keys()], names);
  assert.ok(files.get('bandgap.html').equals(readFileSync(pagePath)));
  if (existsSync(licensePath)) assert.ok(files.get('LICENSE').equals(readFileSync(licensePath)));

  const manifest = files.get('imsmanifest.xml').toString('utf8');
  const title = /<title>(.*?)<\/title>/s.exec(readFileSync(pagePath, 'utf8'))[1];
  // What the schemas leave open: the SCORM version, the one SCO, its page,
  // the title, and no mastery score (nothing is graded).
  assert.match(manifest, /<schema>ADL SCORM<\/schema>\s*<schemaversion>1\.2<\/schemaversion>/);
  assert.equal(manifest.match(/<item /g).length, 1);
  assert.match(manifest, /<resource identifier="bandgap_page" type="webcontent" adlcp:scormtype="sco" href="bandgap.html">/);
  assert.equal(manifest.match(/<title>([^<]*)<\/title>/g).length, 2);
  for (const shown of manifest.match(/<title>([^<]*)<\/title>/g)) assert.equal(shown, `<title>${title}</title>`);
  assert.doesNotMatch(manifest, /masteryscore/);
  assert.match(manifest, /MIT License/);
  assert.equal(manifest.includes('<file href="LICENSE"/>'), existsSync(licensePath));

  // Made again from the same page: the same bytes.
  const dir = mkdtempSync(join(tmpdir(), 'bandgap-package-'));
  try {
    const again = join(dir, 'again.zip');
    execFileSync('python3', [join(sourceDir, 'tools/make_scorm_package.py'), pagePath, again]);
    assert.ok(readFileSync(again).equals(bytes));
  } finally {
    rmSync(dir, { recursive: true });
  }
});

test('the manifest passes the ADL SCORM 1.2 schemas, and broken copies do not', () => {
  const manifest = readZip(readFileSync(packagePath)).get('imsmanifest.xml').toString('utf8');
  const valid = validate(manifest);
  assert.equal(valid.status, 0, valid.errors);
  const breakages = [
    ['a SCO type the schema does not know', 'adlcp:scormtype="sco"', 'adlcp:scormtype="page"'],
    ['an element misspelt', /organizations>/g, 'organisations>'],
    ['the resource without its identifier', 'identifier="bandgap_page" ', ''],
    ['an item visible neither true nor false', 'isvisible="true"', 'isvisible="yes"'],
    ['metadata of no schema', /imsmd:cost>/g, 'imsmd:price>'],
    ['a malformed document', '</manifest>', ''],
  ];
  for (const [what, from, to] of breakages) {
    const broken = manifest.replace(from, to);
    assert.notEqual(broken, manifest, what);
    assert.notEqual(validate(broken).status, 0, `${what} passed the schemas`);
  }
});

test('the package for a course in English: its page speaks English first, its manifest says so', () => {
  const russian = readZip(readFileSync(packagePath));
  const files = readZip(readFileSync(englishPackagePath));
  assert.deepEqual([...files.keys()], [...russian.keys()]);
  // The page is the same but for the language it starts in.
  assert.equal(files.get('bandgap.html').toString('utf8'), russian.get('bandgap.html').toString('utf8')
    .replace('<html lang="ru" data-language="ru">', '<html lang="en" data-language="en">'));
  const manifest = files.get('imsmanifest.xml').toString('utf8');
  assert.equal(manifest.match(/<title>Band gap of a semiconductor<\/title>/g).length, 2);
  assert.match(manifest, /<imsmd:langstring xml:lang="en">Band gap of a semiconductor</);
  assert.match(manifest, /<imsmd:language>en<\/imsmd:language>/);
  assert.match(manifest, /<manifest identifier="bandgap_scorm12_en" /);
  const valid = validate(manifest);
  assert.equal(valid.status, 0, valid.errors);
});
