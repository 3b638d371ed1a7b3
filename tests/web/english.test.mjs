// The page in English: the scripted student's typical road shows the
// English edition's golden screens, the page's own words and its text for
// screen readers are English throughout, and the language button switches
// a session under way, remembered by the browser.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { chromiumPages } from './pages.mjs';
import { followGolden, goldenWalk, kCurrentPrompt, kWords, shownAt } from './road.mjs';
import {
  pagePath, press, readZip, rows, sourceDir, typeLine, waitFor, waitForRow,
} from './support.mjs';

const pages = chromiumPages();
const kEnglishPrompt = shownAt(kWords.en['mainLoop.currentPrompt']);

// Every text of the page a person reads or hears: its title, its text
// outside scripts (and outside <noscript>, which says it in both
// languages), its labels and titles.
function pageTexts() {
  const texts = [document.title];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.parentElement.closest('script, style, noscript')) texts.push(node.data);
  }
  for (const e of document.querySelectorAll('[aria-label], [title]')) {
    texts.push(e.getAttribute('aria-label') ?? '', e.getAttribute('title') ?? '');
  }
  return texts.filter((t) => t.trim() !== '');
}
// The language button names the other language in that language's own
// words (its label, marked lang="ru"): that one text is Russian on an
// English page.
const cyrillic = (texts) => texts.filter((t) => /[\u0400-\u04ff]/.test(t) && t !== 'RU, Русский');

test('the page\'s words are there in every language, under the same names', () => {
  const table = JSON.parse(readFileSync(join(sourceDir, 'src/platform/web/page_words.json'), 'utf8'));
  assert.deepEqual(Object.keys(table), ['ru', 'en']);
  assert.deepEqual(Object.keys(table.en), Object.keys(table.ru));
  assert.deepEqual(Object.values(table.en).filter((w) => /[\u0400-\u04ff]/.test(w)), []);
});

test('the page as written holds its own language\'s words, which its script then leaves alone', async () => {
  // Parsed as the browser parses it, without running it.
  const table = JSON.parse(readFileSync(join(sourceDir, 'src/platform/web/page_words.json'), 'utf8'));
  const { page, errors, close } = await pages.open();
  const differing = await page.evaluate(([html, ru]) => {
    const written = new DOMParser().parseFromString(html, 'text/html');
    const found = [];
    const check = (name, shown) => { if (shown !== ru[name]) found.push([name, shown, ru[name]]); };
    check('title', written.title);
    for (const e of written.querySelectorAll('[data-word]')) check(e.dataset.word, e.textContent);
    for (const e of written.querySelectorAll('[data-word-title]')) check(e.dataset.wordTitle, e.title);
    for (const e of written.querySelectorAll('[data-word-label]')) {
      check(e.dataset.wordLabel, e.getAttribute('aria-label'));
    }
    return found;
  }, [readFileSync(pagePath, 'utf8'), table.ru]);
  assert.deepEqual(differing, []);
  assert.deepEqual(errors, []);
  await close();
});

test('the typical road in English shows the golden screens, and the page speaks English', async () => {
  const { page, errors, close } = await pages.open({
    url: `${pages.url()}?lang=en`, prompt: kEnglishPrompt,
    viewport: { width: 1300, height: 900 },
  });
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
  assert.equal(await page.title(), 'Band gap of a semiconductor');
  await followGolden(page, goldenWalk('words/english_typical_road.txt'), async (step) => {
    // On the plot the page describes it, and its copy stands beside it.
    if (step.screen === '(graphics)\n') {
      await waitFor(page, () => !window.bandgapTest.livePending);
      assert.deepEqual(cyrillic(await page.evaluate(pageTexts)), []);
      assert.match(await page.locator('#canvas').getAttribute('aria-label'), /^Plot of ln G/);
    }
  });
  await waitFor(page, () => window.bandgapTest.exitCode === 0);
  await waitFor(page, () => !window.bandgapTest.livePending);
  // The text mirror: the screen's rows, in English, marked so.
  const mirror = await page.evaluate(() => ({
    lang: document.getElementById('screen-text').lang,
    rows: [...document.querySelectorAll('#screen-text > div')].map((e) => [e.lang, e.textContent]),
    live: document.getElementById('live').lang,
  }));
  assert.equal(mirror.lang, 'en');
  assert.equal(mirror.live, 'en');
  assert.deepEqual(mirror.rows, (await rows(page)).map((row) => ['en', row]));
  assert.equal(await page.locator('#ending').textContent(), 'The exercise was left with Esc.');
  assert.deepEqual(cyrillic(await page.evaluate(pageTexts)), []);
  assert.deepEqual(errors, []);
  await close();
});

test('the language button restarts a session under way, is remembered, and ?lang= wins', async () => {
  const { page, errors, close } = await pages.open();
  const button = page.locator('#language');
  assert.equal(await button.textContent(), 'EN');
  assert.equal(await button.getAttribute('aria-label'), 'EN, English');
  assert.equal(await button.getAttribute('lang'), 'en');
  await typeLine(page, '5');
  await waitForRow(page, 1, shownAt(kWords.ru['temperatures.prompt']));
  // Under way: the session starts again in English, with no end line.
  await button.click();
  await waitForRow(page, 2, kEnglishPrompt);
  assert.equal(await page.evaluate(() => window.bandgapTest.exitCode), null);
  assert.equal(await page.locator('#ending').isVisible(), false);
  assert.equal(await button.textContent(), 'RU');
  assert.equal(await button.getAttribute('aria-label'), 'RU, Русский');
  assert.equal(await page.locator('#about').textContent(),
    'Laboratory exercise: the band gap Eg of a semiconductor from the temperature dependence of its conductivity');
  // Ended: the last screen stays; the end line follows the page, and the
  // next session speaks its language.
  await press(page, 'Control+C');
  await waitFor(page, () => window.bandgapTest.exitCode === 255);
  assert.equal(await page.locator('#ending').textContent(),
    'The program was stopped with Ctrl-Break (Ctrl-C).');
  const lastScreen = await rows(page);
  await button.click();
  assert.equal(await page.locator('#ending').textContent(),
    'Программа прервана клавишами Ctrl-Break (Ctrl-C).');
  assert.deepEqual(await rows(page), lastScreen);
  await button.click();
  await page.locator('#again').click();
  await waitForRow(page, 2, kEnglishPrompt);
  // Remembered by this browser; an address's ?lang= wins over it.
  await page.reload();
  await waitForRow(page, 2, kEnglishPrompt);
  await page.goto(`${pages.url()}?lang=ru`);
  await waitForRow(page, 2, kCurrentPrompt);
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'ru');
  assert.deepEqual(errors, []);
  await close();
});

test('the page of the package for a course in English starts in English', async () => {
  const files = readZip(readFileSync(join(sourceDir, 'build-web/bandgap-scorm12-en.zip')));
  const dir = mkdtempSync(join(tmpdir(), 'bandgap-english-'));
  try {
    const file = join(dir, 'bandgap.html');
    writeFileSync(file, files.get('bandgap.html'));
    const { page, errors, close } = await pages.open({
      url: pathToFileURL(file).href, prompt: kEnglishPrompt,
    });
    assert.equal(await page.title(), 'Band gap of a semiconductor');
    assert.equal(await page.locator('#language').getAttribute('lang'), 'ru');
    assert.deepEqual(errors, []);
    await close();
  } finally {
    rmSync(dir, { recursive: true });
  }
});
