// The page for screen readers and keyboards, in the system's chromium: the
// text screen mirrored as rows, the live region, the plot's description,
// the order of the focus, the end line in words, and axe-core's rules.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { chromiumPages } from './pages.mjs';
import {
  kCurrentPrompt, kRepeatQuestion, kTemperaturePrompt, roadFromPlot, roadToPlot,
} from './road.mjs';
import { rows, typeLine, waitFor, waitForRow } from './support.mjs';

const kTablePrompt = '         для вывода графика нажмите ESC';
// 1/T and ln G of the table's rows for I = 5 mA, as the table shows them.
const kPoints = [
  ['0.003356', '7.663497'], ['0.003300', '7.875488'], ['0.003247', '8.080596'],
  ['0.003195', '8.279151'], ['0.003145', '8.471462'], ['0.003096', '8.657820'],
  ['0.003049', '8.838495'], ['0.003003', '9.013745'], ['0.002959', '9.183810'],
  ['0.002915', '9.348917'], ['0.002874', '9.509280'], ['0.002833', '9.665099']];

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const pages = chromiumPages();

// The page with a log of what its live region says: each message's lines
// read off the screen, the guide's lines after them (marked as such), and
// the program's rows at that moment.
const openPage = (options = {}) => pages.open({ init: logLiveRegion, ...options });

function logLiveRegion() {
  window.liveLog = [];
  addEventListener('DOMContentLoaded', () => {
    const live = document.getElementById('live');
    new MutationObserver(() => {
      if (live.children.length === 0) return;
      const read = (guided) => [...live.children]
        .filter((e) => e.classList.contains('live-guide') === guided).map((e) => e.textContent);
      window.liveLog.push({
        lines: read(false),
        guide: read(true),
        rows: window.bandgapTest.graphics ? null : window.bandgapTest.rows,
      });
    }).observe(live, { childList: true });
  });
}

// Waits until the page's rows say what the program's screen does.
async function waitForMirror(page) {
  try {
    await waitFor(page, () => {
      const mirror = [...document.querySelectorAll('#screen-text > div')].map((e) => e.textContent);
      return JSON.stringify(mirror) === JSON.stringify(window.bandgapTest.rows);
    });
  } catch (e) {
    const mirror = await page.evaluate(() => [...document.querySelectorAll('#screen-text > div')]
      .map((e) => e.textContent));
    assert.deepEqual(mirror, await rows(page));
  }
  // One element a row, in Russian.
  assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#screen-text > div')]
    .map((e) => e.lang)), Array(25).fill('ru'));
}

// axe-core's violations, except the PC's own colours on the screen's rows
// (the exercise's colours, which stay as they are).
async function axeViolations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axeSource });
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document);
    return result.violations.map((v) => ({
      id: v.id,
      nodes: v.nodes.map((n) => ({
        target: n.target.join(' '),
        onScreen: !!document.querySelector(n.target[0])?.closest('#screen-text'),
      })),
    }));
  });
  return violations.map((v) => (v.id === 'color-contrast'
    ? { ...v, nodes: v.nodes.filter((n) => !n.onScreen) } : v))
    .filter((v) => v.nodes.length > 0);
}

const liveLog = (page) => page.evaluate(() => window.liveLog);

// The rows that differ from `before`, with text.
const changedRows = (before, after) => after.filter((row, r) => row !== before[r] && row.trim() !== '');

// No message reads a row that did not change since the message before (the
// echo of typed keys is left out, so not every change is read); the last
// message ends with the end line. Returns the log.
async function checkLiveLog(page) {
  const log = await liveLog(page);
  let before = Array(25).fill('');
  for (const [i, entry] of log.entries()) {
    if (entry.rows === null) {
      before = Array(25).fill('');  // the plot: the next text screen is new
      continue;
    }
    const changed = changedRows(before, entry.rows);
    const lines = i === log.length - 1 ? entry.lines.slice(0, -1) : entry.lines;
    let j = 0;
    for (const line of lines) {
      while (j < changed.length && changed[j] !== line) ++j;
      assert.ok(j < changed.length, `message ${i} reads "${line}", which did not change`);
      ++j;
    }
    before = entry.rows;
  }
  return log;
}

test('the screen as text, its changes read out, the plot described, axe at each step', async () => {
  const { page, errors, close } = await openPage();
  await waitForMirror(page);
  await waitFor(page, () => window.liveLog.length > 0);
  assert.deepEqual(await axeViolations(page), [], 'at the first prompt');
  assert.deepEqual((await liveLog(page))[0].lines, [kCurrentPrompt]);

  // The echo of a typed key is not read again, nor an emptied row.
  const settled = (row) => waitFor(page, (shown) => window.bandgapTest.rows[2] === shown &&
    !window.bandgapTest.livePending, row);
  await page.keyboard.press('5');
  await settled('5');
  await page.keyboard.press('Backspace');
  await settled('');
  assert.equal((await liveLog(page)).length, 1);

  // One burst of keys is one message, with all the rows that changed.
  await page.evaluate(() => {
    for (const key of ['5', 'Enter']) {
      dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    }
  });
  await waitForRow(page, 1, kTemperaturePrompt);
  await waitForMirror(page);
  await waitFor(page, (t) => window.liveLog.at(-1).lines.includes(t), kTemperaturePrompt);
  const [first, second] = await liveLog(page);
  assert.deepEqual(second.lines, changedRows(first.rows, second.rows));
  assert.equal((await liveLog(page)).length, 2);
  // Keys typed within the quiet moment are read with the answer.
  await page.evaluate(() => {
    const key = (k) => dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
    key('2');
    setTimeout(() => key('5'), 30);
    setTimeout(() => key('Enter'), 60);
  });
  await waitForRow(page, 10, '    5.00           8.41           25.00');
  await waitForMirror(page);
  await waitFor(page, () => window.liveLog.at(-1).rows[9] === '    5.00           8.41           25.00');
  assert.equal((await liveLog(page)).length, 3);

  for (let t = 30; t <= 80; t += 5) {
    await page.keyboard.press('Enter');
    await waitFor(page, () => window.bandgapTest.rows[0].startsWith('    введите температуру'));
    await typeLine(page, String(t));
    if (t === 55) await waitForMirror(page);
    if (t < 80) await waitFor(page, (shown) => window.bandgapTest.rows[9].substr(34, 5) === shown, `${t}.00`);
  }
  await waitForRow(page, 21, '     для продолжения работы нажмите Enter');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  for (const [row, prompt, value] of [[3, '"a" в mm:   "2.7"', '2.7'],
    [5, '"b" в mm:   "1.2"', '1.2'], [7, '"l" в mm:    "11.6"', '11.6']]) {
    await waitForRow(page, row, `     Введите значение ${prompt}`);
    await typeLine(page, value);
  }
  await waitForRow(page, 20, kTablePrompt);
  await waitForMirror(page);
  await waitFor(page, (t) => window.liveLog.at(-1).lines.includes(t), kTablePrompt);
  assert.deepEqual(await axeViolations(page), [], 'at the table');
  // A key that changes nothing on the screen is answered by the guide.
  const messages = (await liveLog(page)).length;
  await page.keyboard.press('Enter');
  await waitFor(page, (n) => window.liveLog.length > n, messages);
  assert.deepEqual((await liveLog(page)).at(-1).lines, []);
  assert.deepEqual((await liveLog(page)).at(-1).guide,
    ['Таблица результатов. Esc — график (другие клавиши не действуют)']);

  // The plot: a labelled image, its points as a table, what to do in words.
  await page.keyboard.press('Escape');
  await waitFor(page, () => window.bandgapTest.graphics);
  await waitFor(page, () => !document.getElementById('a11y-plot').hidden);
  const plot = await page.evaluate(() => ({
    role: document.getElementById('canvas').getAttribute('role'),
    label: document.getElementById('canvas').getAttribute('aria-label'),
    textHidden: document.getElementById('screen-text').hidden,
    points: [...document.querySelectorAll('#plot-points tbody tr')]
      .map((tr) => [...tr.cells].map((td) => td.textContent)),
    texts: document.getElementById('a11y-plot-texts').textContent,
  }));
  assert.equal(plot.role, 'img');
  assert.equal(plot.label, 'График зависимости ln G от 1/T по 12 точкам таблицы');
  assert.equal(plot.textHidden, true);
  assert.deepEqual(plot.points, kPoints.map(([invT, lnG], i) => [String(i + 1), invT, lnG]));
  assert.match(plot.texts, /ln G: 7\.66, 8\.06, 8\.46, 8\.86, 9\.26, 9\.66; оси 1\/T: 0\.00288, .*0\.00328\./);
  await waitFor(page, () => window.liveLog.at(-1).lines
    .some((l) => l.includes('для расчета ширины запрещенной зоны нажмите Esc')));
  assert.deepEqual(await axeViolations(page), [], 'at the plot');

  await page.keyboard.press('Escape');
  await waitForRow(page, 5, '    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?');
  await waitForMirror(page);
  assert.equal(await page.locator('#canvas').getAttribute('aria-hidden'), 'true');
  assert.equal(await page.locator('#a11y-result').isHidden(), true);
  await typeLine(page, 'y');
  for (const [row, prompt, value] of [[2, 'ln1', '9.6'], [4, '1/T1', '0.0029']]) {
    await waitForRow(page, row, `  Введите значение ${prompt}`);
    // The points stay a landmark of their own while they are typed.
    assert.deepEqual(await page.evaluate(() => {
      const region = document.getElementById('a11y-points');
      return [region.hidden, region.getAttribute('aria-label'),
        region.querySelectorAll('tbody tr').length];
    }), [false, 'Таблица точек', 12]);
    await typeLine(page, value);
  }
  await waitForRow(page, 4, ' если вы уверены в набранном числе ДА-Y,Нет-N');
  await page.keyboard.press('Y');
  for (const [row, prompt, value] of [[6, 'ln2', '7.8'], [8, '1/T2', '0.0033']]) {
    await waitForRow(page, row, `  Введите значение ${prompt}`);
    await typeLine(page, value);
  }
  await page.keyboard.press('y');
  await waitForRow(page, 12, 'ширина запрещенной зоны Eg=  0.7758эВ');
  await waitForMirror(page);
  await waitFor(page, () => document.getElementById('a11y-result').textContent ===
    'Результат: ширина запрещённой зоны Eg = 0.7758 эВ');
  assert.equal(await page.locator('#a11y-result').isHidden(), false);

  await page.keyboard.press('Escape');
  await waitForRow(page, 1, kRepeatQuestion);
  await waitFor(page, () => document.getElementById('a11y-points').hidden);
  await page.keyboard.press('Escape');
  await waitFor(page, () => window.bandgapTest.exitCode === 0);
  await waitFor(page, () => window.liveLog.at(-1).lines.at(-1) === 'Работа завершена клавишей Esc.');
  assert.equal(await page.locator('#ending').textContent(), 'Работа завершена клавишей Esc.');
  assert.deepEqual((await liveLog(page)).at(-1).guide,
    ['Новый сеанс — Enter или кнопка «Новый сеанс».']);
  assert.deepEqual(await axeViolations(page), [], 'at the end');

  // Across the whole road: only changed rows, and no flood.
  const log = await checkLiveLog(page);
  assert.ok(log.length < 60, `${log.length} messages`);
  assert.deepEqual(errors, []);
  await close();
});

// The elements the focus goes to, with `key` pressed until it is back on
// the screen (the hidden input under the canvas), each with whether a clear
// outline shows where the focus is. Past the last element the focus may rest
// on the page itself, which is left out.
async function focusRound(page, key) {
  const round = [];
  for (let i = 0; i < 40; ++i) {
    await page.keyboard.press(key);
    const focus = await page.evaluate(() => {
      const active = document.activeElement;
      if (active === document.body) return null;
      const shown = active.id === 'typing' ? document.getElementById('canvas') : active;
      const style = getComputedStyle(shown);
      return {
        id: active.id || active.textContent,
        ring: style.outlineStyle === 'solid' && parseFloat(style.outlineWidth) >= 2,
      };
    });
    if (focus === null) continue;
    round.push(focus);
    if (focus.id === 'typing') return round;
  }
  assert.fail(`the focus never came back: ${JSON.stringify(round)}`);
}

const ids = (round) => round.map((f) => f.id);

test('Tab and Shift+Tab go round the screen and the buttons, with the focus shown', async () => {
  const { page, errors, close } = await openPage();
  await typeLine(page, '5');
  await waitForRow(page, 1, kTemperaturePrompt);
  // The language, save, the report, the guide's button, then the screen
  // again, in both directions.
  assert.deepEqual(await focusRound(page, 'Tab'), [{ id: 'language', ring: true },
    { id: 'save', ring: true }, { id: 'report', ring: true }, { id: 'guide-toggle', ring: true },
    { id: 'typing', ring: true }]);
  assert.deepEqual(ids(await focusRound(page, 'Shift+Tab')),
    ['guide-toggle', 'report', 'save', 'language', 'typing']);
  // A click puts the focus on the screen without the ring.
  await page.keyboard.press('Tab');
  await page.locator('#canvas').click();
  assert.deepEqual(await page.evaluate(() => [document.activeElement.id,
    document.getElementById('canvas').classList.contains('a11y-focus')]), ['typing', false]);
  // Keys typed while a button has the focus still go to the exercise,
  // except Enter and Space, which are the button's.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'save');
  await page.keyboard.type('25');
  await waitForRow(page, 2, '25');
  await page.locator('#canvas').click();
  await page.keyboard.press('Enter');
  await waitForRow(page, 10, '    5.00           8.41           25.00');

  await page.keyboard.press('Control+c');
  await waitFor(page, () => window.bandgapTest.exitCode === 255);
  assert.equal(await page.locator('#ending').textContent(),
    'Программа прервана клавишами Ctrl-Break (Ctrl-C).');
  const forward = await focusRound(page, 'Tab');
  const backward = await focusRound(page, 'Shift+Tab');
  assert.deepEqual(ids(forward), ['language', 'again', 'save', 'report', 'typing']);
  assert.deepEqual(ids(backward), ['report', 'save', 'again', 'language', 'typing']);
  assert.ok(forward.concat(backward).every((f) => f.ring), JSON.stringify(forward.concat(backward)));
  // Enter on a focused button is the button's.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
  await page.keyboard.press('Enter');
  await waitForRow(page, 2, kCurrentPrompt);
  assert.deepEqual(errors, []);
  await close();
});

test('on a touch device Tab reaches the row of keys, which still type', async () => {
  const { page, close } = await openPage({
    viewport: { width: 412, height: 780 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true,
  });
  await page.evaluate(() => document.getElementById('typing').focus());
  assert.deepEqual(ids(await focusRound(page, 'Tab')), [
    'Esc', 'Break', 'Абв', '−', '⌫', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'y', 'n',
    '.', 'Enter', 'language', 'guide-toggle', 'typing']);
  // Space on the focused key "n" is that key.
  for (let i = 0; i < 5; ++i) await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'n');
  await page.keyboard.press(' ');
  await waitForRow(page, 3, 'n');
  await close();
});

const kCurrentGuide = 'Ток I в mA (предложено от 3 до 10): введите число и нажмите Enter';
const kSecondReading = 'Показание 2 из 12: введите температуру 30 °C и нажмите Enter';
const kOutOfOrder = 'Не принято: ожидалось 30 — температуры вводятся по порядку, через 5 °C.';

test('the guide under the screen: the program\'s words at each wait, why an entry was refused, '
  + 'off by its button and remembered, and the end line', async () => {
  const { page, errors, close } = await openPage();
  const line = () => page.evaluate(() => ({
    shown: !document.getElementById('guide').hidden,
    step: document.getElementById('guide-step').textContent,
    refusal: document.getElementById('guide-refusal').hidden ? ''
      : document.getElementById('guide-refusal').textContent,
    phase: window.bandgapTest.state && window.bandgapTest.state.phase,
  }));
  await waitForRow(page, 2, kCurrentPrompt);
  await waitFor(page, () => window.bandgapTest.state !== null);
  assert.deepEqual(await line(), { shown: true, step: kCurrentGuide, refusal: '', phase: 'current' });
  await waitFor(page, () => window.liveLog.length > 0);
  assert.deepEqual((await liveLog(page))[0].guide, [kCurrentGuide]);

  await typeLine(page, '5');
  await typeLine(page, '25');
  await typeLine(page, '35');
  await waitForRow(page, 2, '                                       необходимо ввести число  30.0000');
  await waitFor(page, () => document.getElementById('guide-refusal').hidden === false);
  assert.deepEqual(await line(), { shown: true, step: kSecondReading,
    refusal: kOutOfOrder + ' Любая клавиша — ввести снова.', phase: 'temperature' });
  await waitFor(page, (t) => window.liveLog.at(-1).guide.includes(t),
    kOutOfOrder + ' Любая клавиша — ввести снова. ' + kSecondReading);
  // The key that answers the message, then a typed line emptied by Esc:
  // each is answered.
  await page.keyboard.press('x');
  await waitForRow(page, 2, '');
  await waitFor(page, (t) => window.liveLog.at(-1).guide.includes(t),
    kOutOfOrder + ' ' + kSecondReading);
  const before = (await liveLog(page)).length;
  await page.keyboard.type('12');
  await waitForRow(page, 2, '12');
  await page.keyboard.press('Escape');
  await waitForRow(page, 2, '');
  await waitFor(page, (n) => window.liveLog.length > n, before);
  assert.deepEqual((await liveLog(page)).at(-1).guide, [kOutOfOrder + ' ' + kSecondReading]);
  await typeLine(page, '35');
  await waitForRow(page, 2, '                                       необходимо ввести число  30.0000');

  // Off: the line goes, and the live region reads the screen alone.
  await page.locator('#guide-toggle').click();
  assert.equal(await page.locator('#guide-toggle').getAttribute('aria-pressed'), 'false');
  assert.equal((await line()).shown, false);
  const messages = (await liveLog(page)).length;
  // (Space would be the focused button's.)
  await page.keyboard.press('x');
  await waitForRow(page, 2, '');
  await waitFor(page, () => !window.bandgapTest.livePending);
  assert.ok((await liveLog(page)).slice(messages).every((m) => m.guide.length === 0));
  // The browser keeps the choice.
  await page.reload();
  await waitForRow(page, 2, kCurrentPrompt);
  assert.equal(await page.locator('#guide-toggle').getAttribute('aria-pressed'), 'false');
  assert.equal((await line()).shown, false);
  await page.locator('#guide-toggle').click();
  assert.equal((await line()).shown, true);

  // The end: the last screen stays, the line under it says how to go on,
  // and Enter on the screen starts the new session.
  await page.locator('#canvas').click();
  await page.keyboard.press('Control+c');
  await waitFor(page, () => window.bandgapTest.exitCode === 255);
  assert.deepEqual(await page.evaluate(() => ['guide', 'guide-toggle', 'ending', 'ending-how', 'again']
    .map((id) => document.getElementById(id).hidden)), [true, true, false, false, false]);
  assert.equal(await page.locator('#ending-how').textContent(),
    'Новый сеанс — Enter или кнопка «Новый сеанс».');
  await page.keyboard.press('Enter');
  await waitFor(page, () => window.bandgapTest.exitCode === null);
  await waitForRow(page, 2, kCurrentPrompt);
  assert.equal((await line()).shown, true);
  assert.deepEqual(errors, []);
  await close();
});

test('a fault under the program ends it with its message in the end line', async () => {
  const { page, close } = await openPage();
  // The canvas refuses to be drawn on, as when the device runs out of memory.
  await page.evaluate(() => {
    CanvasRenderingContext2D.prototype.putImageData = () => { throw new Error('no memory for the canvas'); };
  });
  await page.keyboard.press('5');
  await waitFor(page, () => !document.getElementById('ending').hidden);
  assert.equal(await page.locator('#ending').textContent(),
    'Программа остановлена из-за ошибки: no memory for the canvas. Новый сеанс перезагрузит страницу.');
  await waitFor(page, () => window.liveLog.at(-1).lines.at(-1).startsWith('Программа остановлена из-за ошибки'));
  // The button starts afresh by loading the page again.
  await page.locator('#again').click();
  await waitForRow(page, 2, kCurrentPrompt);
  assert.equal(await page.locator('#ending').isHidden(), true);
  await close();
});

test('the record\'s run 1000 (run-a1000.csv): its points and Eg described as any run\'s', async () => {
  const { page, errors, close } = await pages.open();
  // 999 runs of one reading each, every one ended by Ctrl-Break and
  // followed by a new session: the record numbers on.
  await page.evaluate(async ([runs, currentPrompt, temperaturePrompt]) => {
    const until = (ready) => new Promise((done) => {
      const look = () => (ready() ? done() : setTimeout(look, 0));
      look();
    });
    const key = (k) => dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true }));
    for (let run = 0; run < runs; ++run) {
      key('5');
      key('Enter');
      await until(() => window.bandgapTest.rows[0] === temperaturePrompt);
      key('Pause');
      await until(() => window.bandgapTest.exitCode !== null);
      document.getElementById('again').click();
      await until(() => window.bandgapTest.rows[1] === currentPrompt);
    }
  }, [999, kCurrentPrompt, kTemperaturePrompt]);
  // What the page reads of the record before each wait is the newest
  // run's few files, however many runs came before.
  await page.evaluate(() => {
    const name = Module._bandgap_record_name;
    window.namesRead = 0;
    Module._bandgap_record_name = (i) => (++window.namesRead, name(i));
    window.waitsBefore = window.bandgapTest.waits;
  });
  await roadToPlot(page);
  const namesPerWait = await page.evaluate(() =>
    window.namesRead / (window.bandgapTest.waits - window.waitsBefore));
  assert.ok(namesPerWait < 12, `${namesPerWait} names read per wait`);
  await waitFor(page, () => document.querySelectorAll('#plot-points tbody tr').length === 12);
  await roadFromPlot(page, async () => {}, { toResult: true });
  await waitFor(page, () => document.getElementById('a11y-result').textContent ===
    'Результат: ширина запрещённой зоны Eg = 0.7758 эВ');
  const csvs = await page.evaluate(() => {
    const names = [];
    for (let i = 0, name; (name = UTF8ToString(Module._bandgap_record_name(i))) !== ''; ++i) {
      if (name.endsWith('.csv')) names.push(name);
    }
    return names;
  });
  assert.deepEqual(csvs.slice(-3), ['run-998.csv', 'run-999.csv', 'run-a1000.csv']);
  assert.deepEqual(errors, []);
  await close();
});
