// The plot's copy beside the screen, and its readout, in the system's
// chromium: it comes with the plot, stays through the band-gap entries,
// reads the plot's own scales under the pointer or the finger, and changes
// nothing of the exercise.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chromiumPages } from './pages.mjs';
import { decodePng, kPalette, readGoldenPlot, rows,
  waitFor, waitForRow } from './support.mjs';
import { kCurrentPrompt, kRepeatQuestion, roadFromPlot, roadToPlot } from './road.mjs';

const pages = chromiumPages({ width: 1300, height: 900 });

const openPage = (options) => pages.open(options);

const kCopy = '#plot-copy canvas';

// The PC pixels where the copy's canvas differs from the golden plot: the
// corners of each PC pixel's block of the canvas (it holds whole device
// pixels per PC pixel here), read in the page, and with `onScreen` also
// on a screenshot.
async function copyMismatches(page, onScreen) {
  const golden = readGoldenPlot();
  const colours = golden.map((row) => row.map((c) => c.toString(16)).join('')).join('');
  const { width, box, wrong } = await page.evaluate(([selector, colours, palette]) => {
    const c = document.querySelector(selector);
    const b = c.getBoundingClientRect();
    const k = c.width / 640;
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const wrong = [];
    for (let y = 0; y < 480; ++y) {
      for (let x = 0; x < 640; ++x) {
        const want = palette[parseInt(colours[y * 640 + x], 16)];
        for (const corner of [0, k - 1]) {
          const o = ((y * k + corner) * c.width + x * k + corner) * 4;
          if (want.some((v, i) => v !== data[o + i])) wrong.push([x, y]);
        }
      }
    }
    return { width: c.width, box: { x: b.x, y: b.y }, wrong };
  }, [kCopy, colours, kPalette]);
  assert.equal(width % 640, 0, `a copy ${width} wide`);
  if (onScreen) {
    const k = width / 640;
    const shot = decodePng(await page.screenshot());
    for (let y = 0; y < 480; ++y) {
      for (let x = 0; x < 640; ++x) {
        const got = shot.at(Math.round(box.x) + x * k, Math.round(box.y) + y * k);
        if (got.some((v, i) => v !== kPalette[golden[y][x]][i])) wrong.push([x, y, 'on screen']);
      }
    }
  }
  return wrong;
}

// Where PC pixel (x, y) of the copy is on the page, once the copy has
// settled: a layout that is still changing (the keys giving way to the
// copy, the screen fitted again) would move the point under the pointer.
async function copyPoint(page, x, y) {
  const box = await settledCopy(page);
  return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480 };
}

// The copy's box on the page once it holds still for two frames.
async function settledCopy(page) {
  await waitFor(page, (s) => new Promise((resolve) => {
    const before = JSON.stringify(document.querySelector(s).getBoundingClientRect());
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(
      before === JSON.stringify(document.querySelector(s).getBoundingClientRect()))));
  }), kCopy);
  return page.locator(kCopy).boundingBox();
}

function readout(text) {
  const m = /1\/T = (\d\.\d{6}) 1\/K, ln G = (\d+\.\d\d)/.exec(text);
  assert.ok(m, `readout "${text}"`);
  return { invT: Number(m[1]), lnG: Number(m[2]) };
}

// The table's first and last rows (25 and 80 °C) and where the plot's
// mapping puts them: x = round(1000000 / T - 2780), y = 1000 - round(100 ln G).
const kEnds = [
  { row: 3, x: 576, y: 234 },
  { row: 14, x: 53, y: 33 },
];

test('the copy comes with the plot, stays pixel for pixel through the entries, goes at the repeat question', async () => {
  const { page, errors, close } = await openPage();
  assert.equal(await page.locator('#plot-copy').isVisible(), false);
  await roadToPlot(page);
  await waitFor(page, (s) => document.querySelector(s)?.getBoundingClientRect().width > 0, kCopy);
  assert.equal(await page.locator(kCopy).getAttribute('role'), 'img');
  assert.match(await page.locator(kCopy).getAttribute('aria-label'), /график/i);
  await roadFromPlot(page, async (step) => {
    const wrong = await copyMismatches(page, step === 'plot' || step === 'result');
    assert.equal(wrong.length, 0, `${step}: ${wrong.length} PC pixels differ, first ${JSON.stringify(wrong.slice(0, 5))}`);
  });
  assert.equal(await page.locator('#plot-copy').isVisible(), false);
  assert.deepEqual(errors, []);
  await close();
});

test('the readout at the first and last points reads the table, to one pixel; a click pins the point as text', async () => {
  const { page, errors, close } = await openPage();
  await roadToPlot(page);
  // The table as the screen showed it, before the plot.
  await page.keyboard.press('Escape');
  await waitForRow(page, 5, '    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?');
  assert.equal(await page.locator('#plot-copy').isVisible(), true);
  const table = [
    '25.000000.......2129.190818...298.000000....0.003356.......7.663497',
    '80.000000.......15757.931290...353.000000....0.002833.......9.665099'];
  for (const [i, end] of kEnds.entries()) {
    const [, , , invT, lnG] = table[i].split(/\.\.+/).map(Number);
    const at = await copyPoint(page, end.x, end.y);
    await page.mouse.move(at.x, at.y);
    const shown = readout(await page.locator('#plot-copy .plot-readout').textContent());
    assert.ok(Math.abs(shown.invT - invT) <= 1e-6 + 1e-12, `1/T ${shown.invT} for ${invT}`);
    assert.ok(Math.abs(shown.lnG - lnG) <= 0.01 + 1e-12, `ln G ${shown.lnG} for ${lnG}`);
    // The crosshair crosses at the pointer.
    const cross = await page.evaluate(() => ['x', 'y'].map((a) =>
      document.querySelector(`#plot-copy .plot-cross-${a}`).getBoundingClientRect().toJSON()));
    assert.ok(Math.abs(cross[0].y - at.y) <= 1 && cross[0].height <= 1, JSON.stringify(cross));
    assert.ok(Math.abs(cross[1].x - at.x) <= 1 && cross[1].width <= 1, JSON.stringify(cross));
    await page.mouse.click(at.x, at.y);
  }
  const pins = await page.locator('#plot-copy .plot-pins li').allTextContents();
  assert.deepEqual(pins, ['Точка 1: 1/T = 0.003356 1/K, ln G = 7.66',
    'Точка 2: 1/T = 0.002833 1/K, ln G = 9.67']);
  assert.notEqual(await page.locator('#plot-copy .plot-pins').evaluate((e) => getComputedStyle(e).userSelect), 'none');
  // Nothing was typed for the student.
  assert.equal((await rows(page))[4], '    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?');
  assert.equal((await rows(page)).filter((r) => r !== '').length, 1);
  assert.deepEqual(errors, []);
  await close();
});

test('the copy by keyboard: Tab to it, the arrows from reading to reading and by a pixel with Shift, '
  + 'each read out; Enter pins; Esc gives the keys back', async () => {
  const { page, errors, close } = await openPage();
  await roadToPlot(page);
  await settledCopy(page);
  await page.locator('#canvas').click();
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.closest('#plot-copy') !== null), true);
  assert.match(await page.locator(kCopy).getAttribute('aria-label'), /стрелки влево и вправо/);
  const said = () => page.locator('#plot-copy .plot-key-readout').textContent();
  const live = await page.locator('#plot-copy .plot-key-readout').getAttribute('aria-live');
  assert.equal(live, 'polite');
  for (const [key, words] of [
    ['ArrowRight', 'Точка таблицы 1: 1/T = 0.003356 1/K, ln G = 7.66'],
    ['ArrowLeft', 'Точка таблицы 2: 1/T = 0.003300 1/K, ln G = 7.88'],
    ['Shift+ArrowUp', '1/T = 0.003300 1/K, ln G = 7.89'],
    ['Shift+ArrowRight', '1/T = 0.003301 1/K, ln G = 7.89'],
  ]) {
    await page.keyboard.press(key);
    assert.equal(await said(), words, key);
  }
  await page.keyboard.press('Enter');
  assert.deepEqual(await page.locator('#plot-copy .plot-pins li').allTextContents(),
    ['Точка 1: 1/T = 0.003301 1/K, ln G = 7.89']);
  // None of these keys reached the exercise, which still shows the plot;
  // Esc gives the keys back, and the next Esc is the exercise's.
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  assert.equal(await page.evaluate(() => window.bandgapTest.graphics), true);
  await page.keyboard.press('Escape');
  await waitForRow(page, 5, '    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?');
  assert.deepEqual(errors, []);
  await close();
});

test('a finger pins a point, upright and sideways', async () => {
  for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
    const { page, errors, close } = await openPage({ viewport, deviceScaleFactor: 3,
      hasTouch: true, isMobile: true });
    await roadToPlot(page);
    if (viewport.width > viewport.height) {
      // Sideways the copy takes the keys' place on a tap, and gives it back.
      assert.equal(await page.locator(kCopy).isVisible(), false);
      await page.locator('#copy-toggle').tap();
    }
    await waitFor(page, (s) => document.querySelector(s)?.getBoundingClientRect().width > 0, kCopy);
    const at = await copyPoint(page, kEnds[1].x, kEnds[1].y);
    const placed = await settledCopy(page);
    await page.touchscreen.tap(at.x, at.y);
    await waitFor(page, () => document.querySelectorAll('#plot-copy .plot-pins li').length === 1);
    const pin = await page.locator('#plot-copy .plot-pins li').textContent();
    assert.equal(pin, 'Точка 1: 1/T = 0.002833 1/K, ln G = 9.67');
    // The readout's values in place of its hint moved the copy nowhere.
    assert.deepEqual(await settledCopy(page), placed);
    // The finger raised no keyboard and went nowhere else.
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'typing');
    assert.equal(await page.evaluate(() => window.bandgapTest.graphics), true);
    if (viewport.width > viewport.height) {
      await page.locator('#copy-toggle').tap();
      assert.equal(await page.locator('#touch').isVisible(), true);
    }
    assert.deepEqual(errors, []);
    await close();
  }
});

// Every screen of the road, and the record, once without touching the copy
// and once with the pointer over it and points pinned before every key.
test('the exercise is the same with and without the copy in use', async () => {
  const screens = [];
  for (const useTheCopy of [false, true]) {
    const { page, errors, close } = await openPage();
    await roadToPlot(page);
    const seen = [];
    await roadFromPlot(page, async (step) => {
      seen.push([step, await rows(page), await page.evaluate(() => window.bandgapTest.graphics)]);
      if (!useTheCopy) return;
      for (const [x, y] of [[100, 100], [300, 150], [576, 234]]) {
        const at = await copyPoint(page, x, y);
        await page.mouse.move(at.x, at.y);
        await page.mouse.click(at.x, at.y);
      }
      await page.mouse.move(5, 5);
    });
    seen.push(['repeat question', await rows(page), false]);
    screens.push(seen);
    assert.deepEqual(errors, []);
    await close();
  }
  assert.deepEqual(screens[1], screens[0]);
});

test('the copy goes with its run: at the repeat question when no evaluation is wanted, at a new session after Ctrl-C', async () => {
  const { page, errors, close } = await openPage();
  const copyShown = () => page.locator('#plot-copy').isVisible();
  await roadToPlot(page);
  await page.keyboard.press('Escape');
  await waitForRow(page, 5, '    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?');
  assert.equal(await copyShown(), true);
  await page.keyboard.type('n');
  await page.keyboard.press('Enter');
  await waitForRow(page, 1, kRepeatQuestion);
  assert.equal(await copyShown(), false);

  await page.keyboard.press('Enter');
  await waitForRow(page, 2, kCurrentPrompt);
  await roadToPlot(page);
  await page.keyboard.press('Escape');
  await waitForRow(page, 5, '    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?');
  await page.keyboard.press('Control+c');
  await waitFor(page, () => window.bandgapTest.exitCode === 255);
  // The last screen stays, and the plot with it.
  assert.equal(await copyShown(), true);
  await page.locator('#again').click();
  await waitForRow(page, 2, kCurrentPrompt);
  assert.equal(await copyShown(), false);
  assert.deepEqual(errors, []);
  await close();
});
