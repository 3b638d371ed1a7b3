// The exercise's web page in the system's chromium, driven like a student
// would: keyboard events, the touch row, the end and a new session.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import {
  decodePng, fileUrl, kPalette, launchBrowser, readGoldenPlot, readZip, rows,
  servePage, typeLine, waitFor, waitForRow,
} from './support.mjs';

const kCurrentPrompt = '  Введите значение I в диапазоне от 3 до 10 mA';
const kTemperaturePrompt = '    введите температуру в °C в диапазоне от 25 до 80';
const kRepeatQuestion = 'для работы с другим значением тока I нажмите Enter';
const kTableRows = [
  '25.000000.......2129.190818...298.000000....0.003356.......7.663497',
  '30.000000.......2631.970592...303.000000....0.003300.......7.875488',
  '35.000000.......3231.158853...308.000000....0.003247.......8.080596',
  '40.000000.......3940.847848...313.000000....0.003195.......8.279151',
  '45.000000.......4776.495221...318.000000....0.003145.......8.471462',
  '50.000000.......5754.972847...323.000000....0.003096.......8.657820',
  '55.000000.......6894.610117...328.000000....0.003049.......8.838495',
  '60.000000.......8215.231317...333.000000....0.003003.......9.013745',
  '65.000000.......9738.186842...338.000000....0.002959.......9.183810',
  '70.000000.......11486.378047...343.000000....0.002915.......9.348917',
  '75.000000.......13484.275603...348.000000....0.002874.......9.509280',
  '80.000000.......15757.931290...353.000000....0.002833.......9.665099'];

let browser;
let server;
before(async () => {
  browser = await launchBrowser();
  server = await servePage();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function openPage(url, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1100 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await waitForRow(page, 2, kCurrentPrompt);
  return { page, errors, close: () => context.close() };
}

// Compares the canvas on a screenshot with the plot's golden picture: both
// corner pixels of each PC pixel's scale x scale block must have its
// colour, so a picture that is shifted, blurred or scaled by another factor
// fails.
async function plotMismatches(page) {
  const box = await page.locator('#canvas').boundingBox();
  const scale = await page.evaluate(() => window.bandgapTest.scale);
  const shot = decodePng(await page.screenshot());
  const golden = readGoldenPlot();
  const wrong = [];
  for (let y = 0; y < 480; ++y) {
    for (let x = 0; x < 640; ++x) {
      const want = kPalette[golden[y][x]];
      for (const corner of [0, scale - 1]) {
        const got = shot.at(Math.round(box.x) + x * scale + corner,
          Math.round(box.y) + y * scale + corner);
        if (got.some((v, i) => v !== want[i])) wrong.push([x, y, got, golden[y][x]]);
      }
    }
  }
  return wrong;
}

// The PC pixels of `picture` (at(x, y) -> [r, g, b] for 640 x 480 PC
// pixels) that differ from the plot's golden picture.
function differencesFromTheGoldenPlot(picture) {
  const golden = readGoldenPlot();
  const wrong = [];
  for (let y = 0; y < 480; ++y) {
    for (let x = 0; x < 640; ++x) {
      const got = picture.at(x, y);
      if (got.some((v, i) => v !== kPalette[golden[y][x]][i])) wrong.push([x, y, got]);
    }
  }
  return wrong;
}

// The record's files as the save button downloads them.
async function downloadRecord(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download'), page.locator('#save').click()]);
  assert.match(download.suggestedFilename(), /^bandgap-\d{4}-\d\d-\d\d-\d{4}\.zip$/);
  return readZip(readFileSync(await download.path()));
}

// The CSV lines of the table the screen showed as `shownRows`.
function tableLines(shownRows) {
  const quantities = ['t', 'G', 'T', '1/T', 'lnG'];
  const units = ['°C', '1/(Ohm*m)', 'K', '1/K', ''];
  return shownRows.flatMap((row, j) => row.split(/\.\.+/).map((value, c) =>
    `table,${j + 1},${quantities[c]},${value},${units[c]}`));
}

test('the typical road by keyboard, from the current to Eg and Esc', async () => {
  // Wide enough for the plot's copy beside the screen at one whole factor.
  const { page, errors, close } = await openPage(server.url,
    { viewport: { width: 1300, height: 900 } });
  // Nothing to save before a run has begun.
  assert.equal(await page.locator('#save').isVisible(), false);
  await typeLine(page, '5');
  await waitForRow(page, 1, kTemperaturePrompt);
  for (let t = 25; t <= 80; t += 5) {
    await typeLine(page, String(t));
    if (t === 25) {
      await waitForRow(page, 10, '    5.00           8.41           25.00');
    } else if (t < 80) {
      // Each reading shows at the top of the list, with the question under it.
      await waitFor(page, (shown) => window.bandgapTest.rows[9].substr(34, 5) === shown,
        `${t}.00`);
      await waitFor(page, () => window.bandgapTest.rows[17]
        .startsWith('     продолжить ввод значений температуры'));
      await page.keyboard.press('Enter');
    }
  }
  await waitForRow(page, 21, '     для продолжения работы нажмите Enter');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await waitForRow(page, 3, '     Введите значение "a" в mm:   "2.7"');
  await typeLine(page, '2.7');
  await waitForRow(page, 5, '     Введите значение "b" в mm:   "1.2"');
  await typeLine(page, '1.2');
  await waitForRow(page, 7, '     Введите значение "l" в mm:    "11.6"');
  await typeLine(page, '11.6');

  await waitForRow(page, 20, '         для вывода графика нажмите ESC');
  assert.deepEqual((await rows(page)).slice(3, 15), kTableRows);
  await page.keyboard.press('Escape');

  // The program runs only between the page's events: once the hook sees
  // the graphics, the plot is drawn and the program waits for a key.
  await waitFor(page, () => window.bandgapTest.graphics);
  const wrong = await plotMismatches(page);
  assert.equal(wrong.length, 0,
    `${wrong.length} PC pixels differ, first ${JSON.stringify(wrong.slice(0, 5))}`);
  await page.keyboard.press('Escape');

  await waitForRow(page, 5, '    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?');
  await typeLine(page, 'y');
  await waitForRow(page, 2, '  Введите значение ln1');
  await typeLine(page, '9.6');
  await waitForRow(page, 4, '  Введите значение 1/T1');
  await typeLine(page, '0.0029');
  await waitForRow(page, 4, ' если вы уверены в набранном числе ДА-Y,Нет-N');
  await page.keyboard.press('Y');
  await waitForRow(page, 6, '  Введите значение ln2');
  await typeLine(page, '7.8');
  await waitForRow(page, 8, '  Введите значение 1/T2');
  await typeLine(page, '0.0033');
  await page.keyboard.press('y');
  await waitForRow(page, 12, 'ширина запрещенной зоны Eg=  0.7758эВ');

  // The record of the run so far, as the screens showed it.
  assert.equal(await page.evaluate(() => window.bandgapTest.unsavedRecord), true);
  const files = await downloadRecord(page);
  assert.equal(await page.evaluate(() => window.bandgapTest.unsavedRecord), false);
  assert.deepEqual([...files.keys()], ['run-001.csv', 'run-001.png']);
  const csv = files.get('run-001.csv').toString('utf8').split('\n');
  assert.deepEqual(csv.slice(0, 4), ['section,n,quantity,value,unit',
    'run,,I,5.000000,mA', 'reading,1,t,25.00,°C', 'reading,1,U,8.41,V']);
  assert.equal(csv.filter((line) => line.startsWith('reading,')).length, 24);
  assert.deepEqual(csv.filter((line) => line.startsWith('table,')), tableLines(kTableRows));
  assert.deepEqual(csv.slice(-3), ['points,,1/T2,0.003300,1/K', 'result,,Eg,0.7758,eV', '']);
  const recorded = decodePng(files.get('run-001.png'));
  assert.deepEqual([recorded.width, recorded.height], [640, 480]);
  assert.deepEqual(differencesFromTheGoldenPlot(recorded).slice(0, 5), []);
  // The keys still go to the program after the button.
  await page.keyboard.press('Escape');

  await waitForRow(page, 1, kRepeatQuestion);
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
    ['run-001.csv', 'run-001.png', 'run-002.csv']);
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
  const { page, close } = await openPage(server.url);
  await typeLine(page, '5');
  await waitForRow(page, 1, kTemperaturePrompt);
  await page.keyboard.press('Control+c');
  await waitFor(page, () => window.bandgapTest.exitCode === 255);
  assert.equal((await rows(page))[1], '^C');
  await close();
});

test('a touch device: the row of keys under the screen, the screen across its width', async () => {
  const { page, errors, close } = await openPage(server.url, {
    viewport: { width: 412, height: 780 }, deviceScaleFactor: 2.625,
    hasTouch: true, isMobile: true,
  });
  assert.equal(await page.locator('#touch').isVisible(), true);
  // All 1081 device pixels across, one canvas pixel each.
  const { width, cssWidth, smooth } = await page.evaluate(() => ({
    width: document.getElementById('canvas').width,
    cssWidth: document.getElementById('canvas').getBoundingClientRect().width,
    smooth: window.bandgapTest.fit.smooth,
  }));
  assert.equal(width, 1081);
  assert.equal(smooth, true);
  assert.ok(Math.abs(cssWidth * 2.625 - width) < 0.1, `${cssWidth} CSS px`);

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
  const { page, close } = await openPage(server.url);
  assert.equal(await page.locator('#touch').isVisible(), false);
  assert.equal(await page.evaluate(() => window.bandgapTest.scale), 2);
  await close();
});
