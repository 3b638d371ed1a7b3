// The screen's size and sharpness in every room, and the touch row, in the
// system's chromium: phones both ways up, a tablet, laptops, the browser's
// zoom, the save button appearing; a change of density alone in Firefox.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { engineMissing, launchEngine } from './engines.mjs';
import { chromiumPages } from './pages.mjs';
import { strokeErrors } from './plot_strokes.mjs';
import { decodePng, fileUrl, kPalette, readGoldenPlot, rows, typeLine,
  waitFor, waitForRow } from './support.mjs';
import { kCurrentPrompt, roadToPlot } from './road.mjs';

const pages = chromiumPages();

// Ctrl+plus twice is 125 %: the window's 1366 x 768 device pixels hold
// 1093 x 614 CSS pixels at a ratio of 1.25.
const kRooms = [
  { name: 'phone upright', width: 390, height: 844, ratio: 3, touch: true },
  { name: 'phone sideways', width: 844, height: 390, ratio: 3, touch: true },
  // Twice 640 device px is 426.67 CSS px here, which no engine lays out.
  { name: 'large phone upright', width: 430, height: 932, ratio: 3, touch: true },
  { name: 'tablet', width: 820, height: 1180, ratio: 2, touch: true },
  { name: 'laptop', width: 1366, height: 768, ratio: 1, touch: false },
  { name: 'desktop', width: 1920, height: 1080, ratio: 1, touch: false },
  { name: 'laptop at 125 %', width: 1093, height: 614, ratio: 1.25, touch: false },
];

function openRoom(room) {
  return pages.open({
    viewport: { width: room.width, height: room.height }, deviceScaleFactor: room.ratio,
    hasTouch: room.touch, isMobile: room.touch,
  });
}

// How a picture's canvas sits in its room, once the page has painted it.
async function fitOf(page, canvasSelector, roomSelector) {
  await waitFor(page, (selector) => {
    const c = document.querySelector(selector);
    return Math.abs(c.width - c.getBoundingClientRect().width * devicePixelRatio) < 0.5;
  }, canvasSelector);
  return page.evaluate(([canvasSelector, roomSelector]) => {
    const canvas = document.querySelector(canvasSelector);
    const box = canvas.getBoundingClientRect();
    const room = document.querySelector(roomSelector).getBoundingClientRect();
    return {
      ratio: devicePixelRatio, canvas: [canvas.width, canvas.height],
      box: { x: box.x, y: box.y, width: box.width, height: box.height },
      room: { x: room.x, y: room.y, width: room.width, height: room.height },
    };
  }, [canvasSelector, roomSelector]);
}

// The picture fills its room, one canvas pixel per device pixel, its place
// and size whole device pixels that layout keeps exactly (layout rounds to
// 1/64 CSS px, and a canvas between device pixels is shown a pixel wider or
// narrower): at a whole factor that fills it to within 3 %, or else filling
// one side to within a few CSS px.
function assertFills(fit, what) {
  const { ratio, box, room } = fit;
  const slack = 1 / ratio + 0.01;
  assert.ok(box.x >= room.x - slack && box.y >= room.y - slack &&
    box.x + box.width <= room.x + room.width + slack &&
    box.y + box.height <= room.y + room.height + slack, `${what}: outside its room ${JSON.stringify(fit)}`);
  for (const v of [box.x, box.y, box.width, box.height]) {
    assert.ok(Math.abs(v * ratio - Math.round(v * ratio)) < 0.001,
      `${what}: off the device pixels ${JSON.stringify(fit)}`);
  }
  const fitting = Math.min(room.width * ratio / 640, room.height * ratio / 480);
  const shown = fit.canvas[0] / 640;
  if (Number.isInteger(shown)) {
    assert.ok(shown >= 0.97 * fitting, `${what}: x${shown} where x${fitting.toFixed(3)} fits`);
  } else {
    assert.ok((fitting - shown) * 480 / ratio < 4.01, `${what}: x${shown} of x${fitting}`);
  }
}

// The device pixels wholly inside one PC pixel of the plot that do not show
// its colour: none, unless the browser scales the canvas (a column dropped
// or doubled) or the picture is blurred. The screenshot may place the
// canvas a device pixel from its box: the fewest over those places.
function pixelsOffTheGolden(shot, fit) {
  const golden = readGoldenPlot();
  const [width, height] = fit.canvas;
  const fx = width / 640;
  const fy = height / 480;
  const inside = (d, f) => (Math.floor(d / f) + 1) * f >= d + 1;
  let fewest = Infinity;
  for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1], [-1, 0], [0, -1], [-1, -1]]) {
    const left = Math.round(fit.box.x * fit.ratio) + dx;
    const top = Math.round(fit.box.y * fit.ratio) + dy;
    let off = 0;
    for (let y = 0; y < height && off < fewest; ++y) {
      if (!inside(y, fy)) continue;
      for (let x = 0; x < width; ++x) {
        if (!inside(x, fx)) continue;
        const want = kPalette[golden[Math.floor(y / fy)][Math.floor(x / fx)]];
        if (shot.at(left + x, top + y).some((v, c) => Math.abs(v - want[c]) > 8)) ++off;
      }
    }
    fewest = Math.min(fewest, off);
  }
  return fewest;
}

test('the screen fills its room, sharp, in every room', async (t) => {
  for (const room of kRooms) {
    const { page, errors, close } = await openRoom(room);
    const fit = await fitOf(page, '#canvas', '#screen');
    assertFills(fit, room.name);
    const share = fit.box.width * fit.box.height / (room.width * room.height);
    t.diagnostic(`${room.name} ${room.width}x${room.height} at ${room.ratio}: screen ` +
      `${fit.box.width.toFixed(1)}x${fit.box.height.toFixed(1)} CSS px, ` +
      `${(100 * fit.box.width / room.width).toFixed(0)} % of the width, ` +
      `${(100 * fit.box.height / room.height).toFixed(0)} % of the height, ` +
      `${(100 * share).toFixed(0)} % of the area, ` +
      `${(fit.canvas[0] / 640).toFixed(3)} device px per PC pixel`);
    if (room.name.endsWith('phone upright')) {
      assert.ok(fit.box.width > room.width - 1, 'the screen takes the whole width');
      assert.equal(await page.locator('#hint').isVisible(), true);
    } else {
      assert.equal(await page.locator('#hint').isVisible(), false);
    }
    if (room.name === 'phone sideways') {
      assert.ok(fit.box.height > room.height - 1, 'the screen has the whole height');
      const keys = await page.locator('#touch').boundingBox();
      assert.ok(keys.x >= fit.box.x + fit.box.width - 1, 'the keys stand beside the screen');
    }

    // The plot and its copy, stroke by stroke.
    await roadToPlot(page);
    for (const [canvas, box] of [['#canvas', '#screen'], ['#plot-copy canvas', '#plot-copy .plot-copy-box']]) {
      if (!(await page.locator(canvas).isVisible())) continue;  // the copy behind its button
      const plotFit = await fitOf(page, canvas, box);
      assertFills(plotFit, `${room.name}, ${canvas}`);
      const shot = decodePng(await page.screenshot());
      const strokes = strokeErrors(shot, plotFit);
      assert.ok(strokes.length > 300, `${room.name}: ${strokes.length} strokes`);
      assert.equal(pixelsOffTheGolden(shot, plotFit), 0, `${room.name}, ${canvas}`);
      const worst = Math.max(...strokes);
      assert.ok(worst < 0.2, `${room.name}, ${canvas}: a stroke ${worst.toFixed(2)} PC px off its width`);
      t.diagnostic(`${room.name}, ${canvas}: ${strokes.length} strokes at ` +
        `x${(plotFit.canvas[0] / 640).toFixed(3)}, widest error ${worst.toFixed(3)} PC px`);
    }
    assert.deepEqual(errors, []);
    await close();
  }
});

test('the screen is fitted again when the room changes: the window, the zoom; not for the save button', async () => {
  const { page, errors, close } = await openRoom(
    { name: 'window', width: 1300, height: 1000, ratio: 1, touch: false });
  let fit = await fitOf(page, '#canvas', '#screen');
  assertFills(fit, 'before the button');
  const before = fit;
  // The run begins and the button appears in the room it had from the
  // start: nothing moves.
  await typeLine(page, '5');
  await waitFor(page, () => !document.getElementById('save').hidden);
  fit = await fitOf(page, '#canvas', '#screen');
  assert.deepEqual(fit, before);
  await page.setViewportSize({ width: 900, height: 700 });
  await waitFor(page, () => document.getElementById('canvas').width < 900);
  assertFills(await fitOf(page, '#canvas', '#screen'), 'a smaller window');
  // Ctrl+plus: the same window in fewer, larger CSS pixels.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride',
    { width: 720, height: 560, deviceScaleFactor: 1.25, mobile: false });
  await waitFor(page, () => devicePixelRatio === 1.25);
  fit = await fitOf(page, '#canvas', '#screen');
  assertFills(fit, 'zoomed');
  assert.equal(fit.ratio, 1.25);
  assert.deepEqual(errors, []);
  await close();
});

// A move to another display: the density changes and the room in CSS px
// does not. Chromium's emulation of that tells the page nothing; Firefox's
// does, as a display would.
const firefoxMissing = engineMissing('firefox');
test('a new density alone fits the screen and the plot\'s copy again, in Firefox',
  { skip: firefoxMissing && process.env.CI !== 'true' ? firefoxMissing : false }, async () => {
    if (firefoxMissing) throw new Error(`firefox is needed in CI: ${firefoxMissing}`);
    const engine = await launchEngine('firefox');
    try {
      const page = await engine.open(fileUrl(), { width: 1300, height: 900 });
      try {
        await roadToPlot(page);
        const pictures = [['#canvas', '#screen'], ['#plot-copy canvas', '#plot-copy .plot-copy-box']];
        for (const ratio of [1, 2]) {
          if (ratio !== 1) {
            await page.setDensity(ratio);
            await page.waitFor((r) => devicePixelRatio === r, ratio);
          }
          for (const [canvas, room] of pictures) {
            assertFills(await fitOf(page, canvas, room), `${canvas} at a ratio of ${ratio}`);
          }
        }
      } finally {
        await page.close();
      }
    } finally {
      await engine.close();
    }
  });

test('on phones the keys keep their place from the first screen, and every target is 44 x 44 CSS px or more', async () => {
  for (const room of kRooms.filter((r) => r.name.includes('phone'))) {
    const { page, errors, close } = await openRoom(room);
    await waitForRow(page, 2, kCurrentPrompt);
    const boxes = () => page.evaluate(() => ['touch', 'screen', 'actions']
      .map((id) => document.getElementById(id).getBoundingClientRect().toJSON()));
    const first = await boxes();
    await typeLine(page, '5');
    await waitFor(page, () => !document.getElementById('save').hidden);
    assert.deepEqual(await boxes(), first, `${room.name}: the keys moved as the run began`);
    const small = await page.evaluate(() => [...document.querySelectorAll('button')]
      .filter((b) => b.checkVisibility())
      .map((b) => [b.textContent, b.getBoundingClientRect()])
      .filter(([, r]) => r.width < 44 || r.height < 44)
      .map(([t, r]) => `${t} ${r.width.toFixed(1)}x${r.height.toFixed(1)}`));
    assert.deepEqual(small, [], room.name);
    // Esc and Break apart: not side by side.
    const [esc, brk] = await page.evaluate(() => ['Escape', 'Pause'].map((k) =>
      document.querySelector(`#touch [data-key="${k}"]`).getBoundingClientRect().toJSON()));
    assert.ok(Math.abs(esc.x - brk.x) > 2 * esc.width || Math.abs(esc.y - brk.y) > esc.height,
      `${room.name}: Esc beside Break`);
    assert.deepEqual(errors, []);
    await close();
  }
});

test('the touch row under the thumb: key sizes, Esc far from Enter, Break asks twice', async () => {
  for (const room of kRooms.filter((r) => r.touch)) {
    const { page, errors, close } = await openRoom(room);
    const keys = await page.locator('#touch button').evaluateAll((buttons) => buttons.map((b) => {
      const r = b.getBoundingClientRect();
      return { label: b.textContent, x: r.x + r.width / 2, y: r.y + r.height / 2,
        width: r.width, height: r.height, background: getComputedStyle(b).backgroundColor };
    }));
    assert.equal(keys.length, 19);
    for (const key of keys) {
      assert.ok(key.height >= 44, `${room.name}: ${key.label} ${key.height} px high`);
      assert.ok(key.width >= 30, `${room.name}: ${key.label} ${key.width} px wide`);
    }
    const esc = keys.find((k) => k.label === 'Esc');
    const enter = keys.find((k) => k.label === 'Enter');
    assert.ok(Math.hypot(esc.x - enter.x, esc.y - enter.y) >= 150, `${room.name}: Esc near Enter`);
    assert.notEqual(esc.background, enter.background);
    assert.deepEqual(errors, []);
    await close();
  }

  const { page, errors, close } = await openRoom(kRooms[0]);
  const breakKey = page.locator('#touch [data-key="Pause"]');
  await page.locator('#touch [data-text="7"]').tap();
  await waitForRow(page, 3, '7');
  // One tap only asks, and the question passes.
  await breakKey.tap();
  assert.equal(await breakKey.textContent(), 'ещё раз?');
  await waitFor(page, () => document.querySelector('#touch [data-key="Pause"]').textContent === 'Break');
  assert.equal(await page.evaluate(() => window.bandgapTest.exitCode), null);
  assert.equal((await rows(page))[2], '7');
  // A long press sends it.
  const box = await breakKey.boundingBox();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart',
    touchPoints: [{ x: box.x + box.width / 2, y: box.y + box.height / 2 }] });
  await waitFor(page, () => window.bandgapTest.exitCode === 255);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  assert.equal((await rows(page))[2], '7^C');
  assert.deepEqual(errors, []);
  await close();
});

test('taps on the screen and the buttons leave the typing field alone; the keyboard key takes it', async () => {
  const { page, errors, close } = await openRoom(kRooms[0]);
  const focused = () => page.evaluate(() => document.activeElement === document.getElementById('typing'));
  const tapKey = (text) => page.locator('#touch button', { hasText: text }).first().tap();
  assert.equal(await focused(), false);
  await page.locator('#canvas').tap();
  assert.equal(await focused(), false);
  await tapKey('5');
  await tapKey('Enter');
  await waitFor(page, () => !document.getElementById('save').hidden);
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#save').tap()]);
  await download.path();
  assert.equal(await focused(), false);
  await tapKey('Break');
  await tapKey('ещё раз?');
  await waitFor(page, () => window.bandgapTest.exitCode === 255);
  await page.locator('#again').tap();
  await waitForRow(page, 2, kCurrentPrompt);
  assert.equal(await focused(), false);
  // The keyboard key, for the rare letter, and away again.
  await tapKey('Абв');
  assert.equal(await focused(), true);
  await tapKey('Абв');
  assert.equal(await focused(), false);
  assert.deepEqual(errors, []);
  await close();
});
