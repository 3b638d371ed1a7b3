// How large and how sharp the screen is on the devices students use, in
// each engine as far as it can emulate them: the screen's CSS size at the
// first prompt and its share of the viewport, and on the plot how far the
// widths of its strokes on a screenshot are from their PC pixels' (as the
// layout test measures them in chromium; UNEVEN from 0.2 PC px). Run after
// tools/build-web.sh and `npm ci` in tests/web:
//   node bench/web_sizes.mjs [engine...]
//
// Browser zoom (Ctrl+plus twice) is a larger device pixel ratio on a
// smaller CSS viewport in chromium (zoom steps 110 %, 125 %) and firefox
// (110 %, 120 %), which is how it is emulated there; in WebKit the keys are
// pressed in MiniBrowser on its Xvfb, and its zoom leaves devicePixelRatio
// at 1.
import { execFileSync } from 'node:child_process';
import { engineMissing, kEngines, launchEngine } from '../tests/web/engines.mjs';
import { strokeErrors } from '../tests/web/plot_strokes.mjs';
import { kCurrentPrompt, roadToPlot } from '../tests/web/road.mjs';
import { decodePng, fileUrl, waitForRow } from '../tests/web/support.mjs';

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

// The page places the screen again on its own events: measured once two
// frames apart find the same layout.
async function settledLayout(page) {
  let layout = null;
  for (let previous = ''; ; previous = JSON.stringify(layout)) {
    layout = await page.evaluate(screenLayout);
    if (JSON.stringify(layout) === previous) return layout;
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
      await waitForRow(page, 2, kCurrentPrompt);
      if (kase.zoomSteps && engineName === 'webkit') {
        await zoomWebKit(engine, page, kase.zoomSteps);
        notes.push('Ctrl+plus pressed');
      }
      // The screen at the first prompt; the strokes on the plot, where the
      // plot's copy may share the room.
      const prompt = await settledLayout(page);
      const [vw, vh] = prompt.viewport;
      if (!kase.zoomSteps && (vw !== width || vh !== height)) {
        notes.push(`the engine's window gave ${vw}x${vh}`);
      }
      await roadToPlot(page);
      const layout = await settledLayout(page);
      const shot = decodePng(await page.screenshot());
      // Device pixels a CSS pixel, as the screenshot has them (WebKit's zoom
      // is not in its devicePixelRatio).
      const device = shot.width / vw;
      const [w, h] = prompt.css;
      const [pw, ph] = layout.css;
      const errors = strokeErrors(shot, {
        canvas: [Math.round(pw * device), Math.round(ph * device)],
        box: { x: layout.origin[0], y: layout.origin[1] }, ratio: device,
      });
      const worst = Math.max(...errors);
      const round = (v) => Number(v.toFixed(2));
      return [
        engine.version,
        `${kase.name} ${kase.width}x${kase.height}@${kase.ratio}`,
        `${emulated.concat(notes).join(', ') || '-'}`,
        `viewport ${vw}x${vh} ratio ${round(layout.ratio)}`,
        `screen ${round(w)}x${round(h)} CSS px (${Math.round(100 * w / vw)}% of the width, ` +
          `${Math.round(100 * w * h / (vw * vh))}% of the area), ` +
          `x${round(w * device / 640)} device px a PC pixel${prompt.touchRow ? ', key row' : ''}`,
        `plot ${round(pw)}x${round(ph)} CSS px, x${round(pw * device / 640)}; ` +
          `${errors.length} strokes, widest error ${worst.toFixed(3)} PC px` +
          `${worst < 0.2 ? '' : ' UNEVEN'}`,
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
