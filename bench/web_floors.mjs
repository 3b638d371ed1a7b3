// What the web page's benchmarks share: the browsers and devices they
// measure in, the floors the page is held against (pages that do only the
// least any such page must), the pages served from 127.0.0.1 and the
// summary of a measure over rounds.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { basename, dirname, resolve } from 'node:path';
import { engineMissing, launchEngine } from '../tests/web/engines.mjs';
import { pagePath, sourceDir } from '../tests/web/support.mjs';

// A desktop in each engine, and a cheap phone: chromium's emulation of its
// screen with the CPU slowed down four times.
export const kSetups = [
  { name: 'chromium 1366x768', engine: 'chromium', width: 1366, height: 768, ratio: 1 },
  { name: 'firefox 1366x768', engine: 'firefox', width: 1366, height: 768, ratio: 1 },
  { name: 'chromium 390x844@3 phone, CPU /4', engine: 'chromium', width: 390, height: 844, ratio: 3,
    touch: true, cpuSlowdown: 4 },
];

// The pages to measure: those named after the other arguments, else the
// build's; each named by its folder and file (build-web/bandgap.html).
export function pagesToMeasure(args) {
  const files = args.length ? args : [pagePath];
  return files.map((file) => ({
    name: `${basename(dirname(resolve(file)))}/${basename(file)}`, body: readFileSync(file),
  }));
}

// A valid WebAssembly module of 1024 bytes: an empty module whose custom
// section fills it up.
function kilobyteModule() {
  const header = [0x00, 0x61, 0x73, 0x6D, 0x01, 0x00, 0x00, 0x00];
  const name = [...Buffer.from('pad')];
  // Section id, its size as two LEB128 bytes, the name's length and name.
  const size = 1024 - header.length - 3;
  const content = [name.length, ...name];
  const padding = new Array(size - content.length).fill(0);
  return Buffer.from([...header, 0x00, (size & 0x7F) | 0x80, size >> 7, ...content, ...padding]);
}

// A floor page: a black page with one canvas, `canvas`, of the size that
// the address's w and h give in device pixels, after `before` (HTML), and
// `script` run on it (`sized()` sizes it and gives its context and a
// frame's pixels).
function floorPage(script, before = '') {
  return `<!doctype html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>floor</title>
<style>html, body { margin: 0; background: #000; color: #aaa; font: 14px/20px sans-serif; }
canvas { display: block; }</style>
</head><body>${before}<canvas id="canvas"></canvas><script>
const size = new URLSearchParams(location.search);
const canvas = document.getElementById('canvas');
function sized() {
  canvas.width = Number(size.get('w'));
  canvas.height = Number(size.get('h'));
  canvas.style.width = canvas.width / devicePixelRatio + 'px';
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(canvas.width, canvas.height);
  const pixels = new Uint32Array(image.data.buffer);
  pixels.fill(0xFFAA0000);
  return { context, image, pixels };
}
${script}
</script></body></html>`;
}

// The startup floor: a page that instantiates a 1 KB module and then draws
// one canvas frame of w x h device pixels (the page's screen at that
// device), noting when it has. With `carried`, the same after three of the
// page's lines of words and with a string of `carried` characters in its
// script (not compiled): what any page pays that says something and brings
// a module of that size inlined, before its program starts.
function startupFloor(carried = 0) {
  const module = kilobyteModule().toString('base64');
  const words = JSON.parse(readFileSync(`${sourceDir}/src/platform/web/page_words.json`, 'utf8')).ru;
  const before = carried === 0 ? ''
    : `<h1 style="font: inherit">${words.about}</h1><p>${words.hint}</p><button>${words.save}</button>`;
  const string = carried === 0 ? '' : `const carried = '${'A'.repeat(carried)}';`;
  return floorPage(`${string}
const bytes = Uint8Array.from(atob('${module}'), (c) => c.charCodeAt(0));
WebAssembly.instantiate(bytes).then(() => requestAnimationFrame(() => {
  const { context, image } = sized();
  context.putImageData(image, 0, 0);
  window.floorFrameMs = performance.now();
}));`, before);
}

// The length of the module inlined in `page` (the characters of its base64).
function inlinedModuleLength(page) {
  const m = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(page.toString('latin1'));
  return m ? m[1].length : 0;
}

// The key floor: a canvas of w x h device pixels that, on each key, puts
// the device rows of one text row (16 PC rows), as an echoed key changes
// them, and counts the keys.
function keyFloor() {
  return floorPage(`
const { context, image, pixels } = sized();
context.putImageData(image, 0, 0);
const rowHeight = Math.round(16 * canvas.height / 480);
window.floorKeys = 0;
addEventListener('keydown', (e) => {
  e.preventDefault();
  const top = (window.floorKeys % 25) * rowHeight;
  pixels[top * canvas.width + window.floorKeys % canvas.width] ^= 0xFFFFFF;
  context.putImageData(image, 0, 0, 0, top, canvas.width, rowHeight);
  ++window.floorKeys;
});`);
}

// Serves `pages` (name -> body) and the floors on 127.0.0.1: the startup
// floor also with the first page's words and bytes
// (startup-floor-carrying.html).
export async function servePages(pages) {
  const bodies = new Map(pages.map((p) => [`/${p.name}`, p.body]));
  bodies.set('/startup-floor.html', Buffer.from(startupFloor()));
  if (pages.length > 0) {
    bodies.set('/startup-floor-carrying.html',
      Buffer.from(startupFloor(inlinedModuleLength(pages[0].body))));
  }
  bodies.set('/key-floor.html', Buffer.from(keyFloor()));
  const server = createServer((request, response) => {
    const body = bodies.get(new URL(request.url, 'http://x').pathname);
    response.writeHead(body ? 200 : 404, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(body);
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  return {
    url: (name) => `http://127.0.0.1:${server.address().port}/${name}`,
    close: () => new Promise((done) => server.close(done)),
  };
}

// Opens each setup's engine in turn (one that is not installed is noted
// and skipped) and gives `measure` the engine and the page options. With
// BENCH_SETUPS (words of the setups' names, as "firefox phone"), only the
// setups whose names hold one of them.
export async function forEachSetup(measure) {
  const wanted = (process.env.BENCH_SETUPS || '').split(/\s+/).filter(Boolean);
  const chosen = kSetups.filter((s) => !wanted.length || wanted.some((w) => s.name.includes(w)));
  for (const setup of chosen) {
    const missing = engineMissing(setup.engine);
    if (missing) {
      console.log(`${setup.name}: not measured, ${missing}`);
      continue;
    }
    const engine = await launchEngine(setup.engine,
      { deviceScaleFactor: setup.ratio, touch: setup.touch });
    try {
      await measure(setup, engine, {
        width: setup.width, height: setup.height, deviceScaleFactor: setup.ratio,
        touch: setup.touch, cpuSlowdown: setup.cpuSlowdown,
      });
    } finally {
      await engine.close();
    }
  }
}

// The device size of the page's screen in `options`: what the floors draw.
export async function screenSize(engine, url, options) {
  const page = await engine.open(url, options);
  try {
    await page.waitFor(() => !!window.bandgapTest && window.bandgapTest.fit !== null &&
      window.bandgapTest.waits > 0);
    const perPc = await page.evaluate(() => window.bandgapTest.fit.devicePerPcPixel);
    return { w: Math.round(640 * perPc), h: Math.round(480 * perPc) };
  } finally {
    await page.close();
  }
}

// min / median / max of `values`, in ms.
export function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const f = (v) => v.toFixed(2).padStart(7);
  return `${f(sorted[0])} ${f(sorted[sorted.length >> 1])} ${f(sorted[sorted.length - 1])}`;
}

export const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// Prints `heading`, then a line a kind of page (the floor first): the
// summary of its times in `times` (name -> ms) and its median over the
// floor's.
export function printAgainstFloor(heading, kinds, times) {
  console.log(heading);
  const floor = median(times.get('floor'));
  for (const kind of kinds) {
    const t = times.get(kind.name);
    console.log(`  ${kind.name.padEnd(24)} ${summary(t)}  (${(median(t) / floor).toFixed(2)}x)`);
  }
}
