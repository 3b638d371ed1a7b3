// The web page's size (bytes and gzipped) and the time from opening it to
// the frame that shows the program's first prompt, side by side in one run
// with its floor, a page that only instantiates a 1 KB WebAssembly module
// and draws one canvas frame as large as the page's screen: in chromium,
// firefox and chromium as a cheap phone (web_floors.mjs), min / median /
// max over rounds, each round in a new browser context (nothing cached).
// For reference, also the floor that carries three lines of the page's
// words and a string as long as its inlined module, and each page against
// it: what is left is the program's own start.
// Run after tools/build-web.sh and `npm ci` in tests/web:
//   node bench/web_startup.mjs [rounds] [page.html...]
// Pages named are measured side by side (a build before and after a
// change); without, the build's.
import { gzipSync } from 'node:zlib';
import {
  forEachSetup, median, pagesToMeasure, printAgainstFloor, screenSize, servePages,
} from './web_floors.mjs';

const rounds = Number(process.argv[2] || 15);
const pages = pagesToMeasure(process.argv.slice(3));
for (const p of pages) {
  console.log(`${p.name}: ${p.body.length} bytes, ${gzipSync(p.body, { level: 9 }).length} gzipped`);
}
const server = await servePages(pages);

await forEachSetup(async (setup, engine, options) => {
  const { w, h } = await screenSize(engine, server.url(pages[0].name), options);
  const floorUrl = `${server.url('startup-floor.html')}?w=${w}&h=${h}`;
  const carryingUrl = `${server.url('startup-floor-carrying.html')}?w=${w}&h=${h}`;
  const kinds = [{ name: 'floor', url: floorUrl, done: () => window.floorFrameMs },
    { name: 'floor, words and bytes', url: carryingUrl, done: () => window.floorFrameMs }]
    .concat(pages.map((p) => ({
      name: p.name,
      url: server.url(p.name),
      done: () => window.bandgapTest && window.bandgapTest.firstPromptMs,
    })));
  const times = new Map(kinds.map((k) => [k.name, []]));
  for (let i = 0; i < rounds; ++i) {
    for (const kind of kinds) {
      const page = await engine.open(kind.url, options);
      try {
        times.get(kind.name).push(await page.waitFor(kind.done));
      } finally {
        await page.close();
      }
    }
  }
  const heading = `${engine.version}, ${setup.name}, screen ${w}x${h} device px, ${rounds} rounds;` +
    ' first frame, ms after navigation start: min median max (median / floor)';
  printAgainstFloor(heading, kinds, times);
  const carrying = median(times.get('floor, words and bytes'));
  for (const p of pages) {
    console.log(`  ${p.name} against the floor with its words and bytes: ` +
      `${(median(times.get(p.name)) / carrying).toFixed(2)}x`);
  }
});
await server.close();
