// How large and how sharp the screen is on the devices students use, in
// each engine as far as it can emulate them: the canvas's CSS size, its
// share of the viewport, and the widths of the strokes of the plot's glyphs
// and lines as a screenshot shows them. Run after tools/build-web.sh and
// `npm ci` in tests/web:  node bench/web_sizes.mjs [engine...]
//
// A stroke of the same PC pixels must be equally wide wherever it stands:
// for every horizontal run of one colour between two of another in the
// plot, the run's width on the screenshot is summed from each device
// pixel's share of the run's colour (so a smoothly scaled edge counts by
// how much it is lit), and the runs of each length compared. "even" means
// they differ by at most a quarter of a device pixel.
//
// Browser zoom (Ctrl+plus twice) is a larger device pixel ratio on a
// smaller CSS viewport in chromium (zoom steps 110 %, 125 %) and firefox
// (110 %, 120 %), which is how it is emulated there; in WebKit the keys are
// pressed in MiniBrowser on its Xvfb, and its zoom leaves devicePixelRatio
// at 1.
import { execFileSync } from 'node:child_process';
import { engineMissing, kEngines, launchEngine } from '../tests/web/engines.mjs';
import { roadToPlot } from '../tests/web/road.mjs';
import { decodePng, fileUrl, kPalette, readGoldenPlot } from '../tests/web/support.mjs';

const kCases = [

  { name: 'phone upright', width: 390, height: 844, ratio: 3, touch: true },
  { name: 'phone landscape', width: 844, height: 390, ratio: 3, touch: true },
  { name: 'tablet', width: 820, height: 1180, ratio: 2, touch: true },
  { name: 'laptop', width: 1366, height: 768, ratio: 1 },
  { name: 'desktop', width: 1920, height: 1080, ratio: 1 },
  { name: 'laptop, Ctrl+plus twice', width: 1366, height: 768, ratio: 1, zoomSteps: 2 },
  { name: 'desktop, Ctrl+plus twice', width: 1920, height: 1080, ratio: 1, zoomSteps: 2 },
];
const kZoomSteps = { chromium: [1.1, 1.25], firefox: [1.1, 1.2] };

// The horizontal runs of one colour in the plot's golden picture with the
// same colour all round (both sides, and the rows above and below), each
// as { y, x, length, colour, background } (the palette's RGB): strokes of
// glyphs and lines, each measured against what surrounds it.
function plotRuns() {
  const golden = readGoldenPlot();
  const runs = [];
  for (let y = 0; y < 480; ++y) {
    for (let x = 1; x < 639;) {
      let end = x;
      while (end < 639 && golden[y][end] === golden[y][x]) ++end;
      const around = golden[y][end];
      const alone = y > 0 && y < 479 && golden[y][x - 1] === around &&
        golden[y][x] !== around &&
        [y - 1, y + 1].every((row) => golden[row].slice(x - 1, end + 1).every((c) => c === around));
      if (alone) {
        runs.push({ y, x, length: end - x, colour: kPalette[golden[y][x]],
          background: kPalette[around] });
      }
      x = end;
    }
  }
  return runs;
}

// The width in device pixels that `run` has on the screenshot `shot`, the
// canvas's top left corner at device pixel (ox, oy), shown at `fx` x `fy`
// device pixels a PC pixel.
function shownWidth(shot, run, { ox, oy, fx, fy }) {
  const channel = [0, 1, 2].reduce((best, c) =>
    Math.abs(run.colour[c] - run.background[c]) > Math.abs(run.colour[best] - run.background[best])
      ? c : best, 0);
  const lit = run.colour[channel];
  const dark = run.background[channel];
  // The device row that the run's PC row covers most; where it also takes
  // in the rows above or below, those are the background, so each share
  // is scaled by how much of the device row the run's row covers.
  const y = Math.floor(oy + (run.y + 0.5) * fy);
  const cover = Math.min(y + 1, oy + (run.y + 1) * fy) - Math.max(y, oy + run.y * fy);
  let width = 0;
  // Device pixels whose centres lie within half a PC pixel of the run.
  const first = Math.ceil(ox + (run.x - 0.5) * fx - 0.5);
  const last = Math.floor(ox + (run.x + run.length + 0.5) * fx - 0.5);
  for (let d = Math.max(0, first); d <= Math.min(shot.width - 1, last); ++d) {
    const share = (shot.at(d, y)[channel] - dark) / (lit - dark) / cover;
    width += Math.min(1, Math.max(0, share));
  }
  return width;
}

// The browser snaps the canvas to device pixels its own way: of the
// origins within two device pixels of the layout's, the one where the runs
// come closest to their widths at the scale shown.
function strokes(shot, runs, where) {
  let best = null;
  for (let dy = -2; dy <= 2; ++dy) {
    for (let dx = -2; dx <= 2; ++dx) {
      const at = { ...where, ox: where.ox + dx, oy: where.oy + dy };
      const widths = runs.map((run) => shownWidth(shot, run, at));
      const miss = widths.reduce((sum, w, i) => sum + Math.abs(w - runs[i].length * where.fx), 0);
      if (!best || miss < best.miss) best = { miss, widths };
    }
  }
  const byLength = new Map();
  runs.forEach((run, i) => byLength.set(run.length,
    [...(byLength.get(run.length) || []), best.widths[i]]));
  let even = true;
  const parts = [];
  for (const length of [...byLength.keys()].sort((a, b) => a - b)) {
    const widths = byLength.get(length);
    const low = Math.min(...widths);
    const high = Math.max(...widths);
    if (high - low > 0.25) even = false;
    parts.push(`${length}:${low.toFixed(2)}${high - low > 0.005 ? `..${high.toFixed(2)}` : ''}`);
  }
  return { even, text: parts.join(' ') };
}

// Ctrl+plus as a student presses it, in MiniBrowser's window on its Xvfb;
// each step shows as a narrower CSS viewport.
async function zoomWebKit(engine, page, steps) {
  const env = { ...process.env, DISPLAY: engine.display };
  const windows = execFileSync('xdotool', ['search', '--onlyvisible', '--class', 'MiniBrowser'],
    { env }).toString().trim().split('\n');
  for (let i = 0; i < steps; ++i) {
    const before = await page.evaluate(() => innerWidth);
    execFileSync('xdotool', ['windowfocus', '--sync', windows[0], 'key', 'ctrl+plus'], { env });
    await page.waitFor((width) => innerWidth < width, before);
  }
}

// Where the canvas stands, measured after two frames.
async function screenLayout() {
  await new Promise((frame) => requestAnimationFrame(() => requestAnimationFrame(frame)));
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  const touch = document.getElementById('touch');
  return {
    css: [box.width, box.height],
    origin: [box.x, box.y],
    viewport: [innerWidth, innerHeight],
    ratio: devicePixelRatio,
    backing: canvas.width / 640,
    touchRow: !!touch && getComputedStyle(touch).display !== 'none',
  };
}

async function measure(engineName, kase) {
  let { width, height, ratio } = kase;
  const emulated = [];
  if (kase.zoomSteps && engineName !== 'webkit') {
    const zoom = kZoomSteps[engineName][kase.zoomSteps - 1];
    width = Math.round(width / zoom);
    height = Math.round(height / zoom);
    ratio *= zoom;
    emulated.push(`zoom ${zoom} as ratio`);
  }
  const engine = await launchEngine(engineName, { deviceScaleFactor: ratio, touch: kase.touch });
  const notes = [];
  if (kase.touch && !engine.emulates.touch) notes.push('no touch screen emulated');
  try {
    const page = await engine.open(fileUrl(), {
      width, height, deviceScaleFactor: ratio, touch: kase.touch,
    });
    try {
      await roadToPlot(page);
      if (kase.zoomSteps && engineName === 'webkit') {
        await zoomWebKit(engine, page, kase.zoomSteps);
        notes.push('Ctrl+plus pressed');
      }
      // The page places the screen again on its own events: measured once
      // two frames apart find the same layout.
      let layout = null;
      for (let previous = ''; ; previous = JSON.stringify(layout)) {
        layout = await page.evaluate(screenLayout);
        if (JSON.stringify(layout) === previous) break;
      }
      const shot = decodePng(await page.screenshot());
      const [w, h] = layout.css;
      const [vw, vh] = layout.viewport;
      if (!kase.zoomSteps && (vw !== width || vh !== height)) {
        notes.push(`the engine's window gave ${vw}x${vh}`);
      }
      // Device pixels a CSS pixel, as the screenshot has them (WebKit's zoom
      // is not in its devicePixelRatio).
      const device = shot.width / vw;
      const stroke = strokes(shot, plotRuns(), {
        ox: layout.origin[0] * device, oy: layout.origin[1] * device,
        fx: w * device / 640, fy: h * device / 480,
      });
      const round = (v) => Number(v.toFixed(2));
      return [
        engine.version,
        `${kase.name} ${kase.width}x${kase.height}@${kase.ratio}`,
        `${emulated.concat(notes).join(', ') || '-'}`,
        `viewport ${vw}x${vh} ratio ${round(layout.ratio)}`,
        `canvas ${round(w)}x${round(h)} CSS px (${Math.round(100 * w / vw)}% of the width, ` +
          `${Math.round(100 * w * h / (vw * vh))}% of the area), drawn x${layout.backing}, ` +
          `shown ${round(w * device)}x${round(h * device)} device px` +
          `${layout.touchRow ? ', key row' : ''}`,
        `strokes (PC px: device px) ${stroke.text}: ${stroke.even ? 'even' : 'UNEVEN'}`,
      ];
    } finally {
      await page.close();
    }
  } finally {
    await engine.close();
  }
}

const wanted = process.argv.slice(2).length ? process.argv.slice(2) : kEngines;
for (const engineName of wanted) {
  const missing = engineMissing(engineName);
  if (missing) {
    console.log(`${engineName}: not measured, ${missing}`);
    continue;
  }
  let version = null;
  for (const kase of kCases) {
    try {
      const [shownVersion, ...lines] = await measure(engineName, kase);
      if (version !== shownVersion) console.log(`${engineName} (${shownVersion})`);
      version = shownVersion;
      console.log(`  ${lines[0]}  [${lines[1]}]\n    ${lines.slice(2).join('\n    ')}`);
    } catch (e) {
      console.log(`  ${engineName}, ${kase.name}: failed: ${e.message.split('\n')[0]}`);
    }
  }
}
