// The exercise's web page in the system's chromium, driven like a student
// would: keyboard events, the touch row, the end and a new session.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chromiumPages } from './pages.mjs';
import {
  assertPlotShown, assertTypicalRecord, kCurrentPrompt, kRepeatQuestion, kTableRows,
  kTemperaturePrompt, roadFromPlot, roadToPlot,
} from './road.mjs';
import {
  decodePng, downloadRecord, fileUrl, rows, typeLine, waitFor, waitForRow,
} from './support.mjs';

const pages = chromiumPages();

const openPage = (url, options) => pages.open({ url, ...options });

test('the typical road by keyboard, from the current to Eg and Esc', async () => {
  // Wide enough for the plot's copy beside the screen at one whole factor.
  const { page, errors, close } = await openPage(pages.url(),
    { viewport: { width: 1300, height: 900 } });
  // Nothing to save before a run has begun.
  assert.equal(await page.locator('#save').isVisible(), false);
  await roadToPlot(page, { at: async (step) => step === 'table' &&
    assert.deepEqual((await rows(page)).slice(3, 15), kTableRows) });
  await roadFromPlot(page, async (step) => {
    if (step === 'plot') await assertPlotShown(async () =>
      decodePng(await page.locator('#canvas').screenshot()));
    if (step === 'result') {
      // The record of the run so far, as the screens showed it; the keys
      // still go to the program after the button.
      assert.equal(await page.evaluate(() => window.bandgapTest.unsavedRecord), true);
      assertTypicalRecord(await downloadRecord(page));
      assert.equal(await page.evaluate(() => window.bandgapTest.unsavedRecord), false);
    }
  });
  await page.keyboard.press('Escape');
  await waitFor(page, () => window.bandgapTest.exitCode === 0);
  // The last screen stays, with the end in words and a new session.
  assert.equal((await rows(page))[0], kRepeatQuestion);
  assert.equal(await page.locator('#ending').textContent(), 'Работа завершена клавишей Esc.');
  await page.locator('#again').click();
  await waitForRow(page, 2, kCurrentPrompt);
  assert.equal(await page.evaluate(() => window.bandgapTest.exitCode), null);
  assert.equal(await page.locator('#ending').isVisible(), false);
  // The next session's run follows the first in the same record.
  await typeLine(page, '7');
  await waitForRow(page, 1, kTemperaturePrompt);
  assert.equal(await page.evaluate(() => window.bandgapTest.unsavedRecord), true);
  assert.deepEqual([...(await downloadRecord(page)).keys()],
    ['run-001.csv', 'run-001.html', 'run-001.png', 'run-001.svg', 'run-001.xlsx',
      'run-002.csv', 'run-002.html', 'run-002.xlsx']);
  // The report button opens the latest run's page to hand in, to print.
  const [opened] = await Promise.all([page.context().waitForEvent('page'),
    page.locator('#report').click()]);
  await opened.waitForLoadState();
  assert.match(await opened.locator('body').innerText(), /Прогон 2\./);
  assert.match(await opened.locator('body').innerText(), /I = 7 мА/);
  await opened.close();
  assert.deepEqual(errors, []);
  await close();
});

test('from disk: Cyrillic text, the browser keeps its own key actions, Ctrl-C ends with ^C', async () => {
  const { page, errors, close } = await openPage(fileUrl());
  await page.evaluate(() => {
    window.prevented = [];
    addEventListener('keydown', (e) => window.prevented.push([e.key, e.defaultPrevented]));
  });
  // Text that no key event carries (as from an input method), then the key
  // events of a Russian layout.
  await page.keyboard.type('фЯ5');
  await waitForRow(page, 3, 'фЯ5');
  const russianKey = (key, code, ctrlKey = false) => page.evaluate(
    ([k, c, ctrl]) => dispatchEvent(new KeyboardEvent('keydown',
      { key: k, code: c, ctrlKey: ctrl, bubbles: true, cancelable: true })),
    [key, code, ctrlKey]);
  await russianKey('ё', 'Backquote');
  await waitForRow(page, 3, 'фЯ5ё');
  await page.keyboard.press('Backspace');
  await waitForRow(page, 3, 'фЯ5');
  for (const key of ['F1', 'ArrowDown', 'PageDown', 'Tab']) await page.keyboard.press(key);
  const prevented = await page.evaluate(() => window.prevented);
  for (const key of ['5', 'ё', 'Backspace', 'F1', 'ArrowDown', 'PageDown']) {
    assert.ok(prevented.some(([k, taken]) => k === key && taken), `${key}: ${prevented}`);
  }
  // Tab moves the focus: the program never sees it.
  assert.deepEqual(prevented.filter(([k]) => k === 'Tab'), [['Tab', false]]);
  assert.equal(await page.evaluate(() => window.scrollY), 0);

  // Ctrl with the key of C in a Russian layout (the letter с) is Ctrl-C.
  await russianKey('с', 'KeyC', true);
  await waitFor(page, () => window.bandgapTest.exitCode === 255);
  assert.equal((await rows(page))[2], 'фЯ5^C');
  assert.equal(await page.locator('#ending').textContent(),
    'Программа прервана клавишами Ctrl-Break (Ctrl-C).');
  // Keys after the end change nothing; a new session starts afresh.
  await page.keyboard.type('7');
  assert.equal((await rows(page))[2], 'фЯ5^C');
  await page.locator('#again').click();
  await waitForRow(page, 2, kCurrentPrompt);
  assert.equal((await rows(page)).filter((r) => r !== '').length, 1);
  assert.deepEqual(errors, []);
  await close();
});

test('Ctrl-C from the keyboard ends the program with ^C', async () => {
  const { page, close } = await openPage(pages.url());
  await typeLine(page, '5');
  await waitForRow(page, 1, kTemperaturePrompt);
  await page.keyboard.press('Control+c');
  await waitFor(page, () => window.bandgapTest.exitCode === 255);
  assert.equal((await rows(page))[1], '^C');
  await close();
});

test('the first frame of a session shows its first prompt, no empty screen before it', async () => {
  const { page, close } = await openPage(pages.url());
  const firstFrame = async () => {
    await waitForRow(page, 2, kCurrentPrompt);
    await waitFor(page, () => window.bandgapTest.painted);
    assert.equal(await page.evaluate(() => window.bandgapTest.framesBeforePrompt), 0);
  };
  await firstFrame();
  await page.keyboard.press('Control+c');
  await waitFor(page, () => window.bandgapTest.exitCode === 255);
  await page.locator('#again').click();
  await firstFrame();
  await close();
});

test('a touch device: the row of keys under the screen, the screen across its width', async () => {
  const { page, errors, close } = await openPage(pages.url(), {
    viewport: { width: 412, height: 780 }, deviceScaleFactor: 2.625,
    hasTouch: true, isMobile: true,
  });
  assert.equal(await page.locator('#touch').isVisible(), true);
  // Of the 1081 device pixels across, the most that layout keeps exactly
  // (whole steps of 21 device px, 8 CSS px, at this ratio), one canvas
  // pixel each.
  const { width, cssWidth, smooth } = await page.evaluate(() => ({
    width: document.getElementById('canvas').width,
    cssWidth: document.getElementById('canvas').getBoundingClientRect().width,
    smooth: window.bandgapTest.fit.smooth,
  }));
  assert.equal(width, 1071);
  assert.equal(smooth, true);
  assert.equal(cssWidth * 2.625, width);

  const tap = (label) => page.locator('#touch button', { hasText: label }).first().tap();
  await tap('1');
  await tap('0');
  await waitForRow(page, 3, '10');
  await tap('⌫');
  await waitForRow(page, 3, '1');
  await tap('.');
  await tap('5');
  await tap('Enter');
  await waitForRow(page, 1, kTemperaturePrompt);
  await tap('2');
  await tap('5');
  await tap('Enter');
  await waitForRow(page, 10, '    1.50           2.52           25.00');
  // Break asks for a second tap.
  await tap('Break');
  await tap('ещё раз?');
  await waitFor(page, () => window.bandgapTest.exitCode === 255);
  assert.ok((await rows(page)).includes('^C'));
  assert.deepEqual(errors, []);
  await close();
});

test('a keyboard device shows no touch row', async () => {
  const { page, close } = await openPage(pages.url());
  assert.equal(await page.locator('#touch').isVisible(), false);
  assert.equal(await page.evaluate(() => window.bandgapTest.scale), 2);
  await close();
});
