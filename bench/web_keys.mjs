// A key's work on the web page, side by side in one run with its floor, a
// canvas page that puts the device rows an echoed key changes: in
// chromium, firefox and chromium as a cheap phone (web_floors.mjs), min /
// median / max over every key of the road from the current's prompt to the
// last reading, typed a key at a time, in each of the rounds. A key's work
// is the page's own time in the key's event (the program's run to its next
// wait included) and the main thread's in the frame that follows it (where
// the page paints, and the browser lays out and paints the page); the time
// idle between is not in it, nor the page's later timers (the text for
// screen readers) and the compositor's work. Each key is typed as a student
// types, once the page has settled from the one before (its text for
// screen readers read and announced): keys typed back to back, as a paste,
// would move one key's later work into the next key's frame. Run after
// tools/build-web.sh and `npm ci` in tests/web:
//   node bench/web_keys.mjs [rounds] [page.html...]
import {
  forEachSetup, pagesToMeasure, printAgainstFloor, screenSize, servePages,
} from './web_floors.mjs';

const rounds = Number(process.argv[2] || 3);
const pages = pagesToMeasure(process.argv.slice(3));
const server = await servePages(pages);

// The keys: the current, then each temperature and the Enter that goes on.
const keys = ['5', 'Enter'];
for (let t = 25; t <= 80; t += 5) {
  keys.push(...String(t), 'Enter');
  if (t > 25 && t < 80) keys.push('Enter');
}

// Counts the page's time after each key (see above), in the page: the
// key's event from the first listener to the last, which runs after the
// page's own and the program's run that it started; and the next frame
// from its first callback (asked for first) to the task after it, which
// comes once the browser has laid the frame out and painted it.
function watchWork() {
  const frame = window.requestAnimationFrame.bind(window);
  window.benchFrame = frame;
  let spent = 0;
  let keyStart = 0;
  let framesOpen = 0;
  addEventListener('keydown', () => {
    keyStart = performance.now();
    ++framesOpen;
    frame(() => {
      const frameStart = performance.now();
      const after = new MessageChannel();
      after.port1.onmessage = () => {
        spent += performance.now() - frameStart;
        --framesOpen;
      };
      after.port2.postMessage(0);
    });
  }, true);
  addEventListener('keydown', () => { spent += performance.now() - keyStart; });
  // The keys taken so far: the floor's count, the program's waits.
  window.benchKeys = () => window.floorKeys !== undefined ? window.floorKeys
    : window.bandgapTest.waits;
  window.benchFramesOpen = () => framesOpen;
  window.benchWork = () => {
    const work = spent;
    spent = 0;
    return work;
  };
}

await forEachSetup(async (setup, engine, options) => {
  const { w, h } = await screenSize(engine, server.url(pages[0].name), options);
  const kinds = [{ name: 'floor', url: `${server.url('key-floor.html')}?w=${w}&h=${h}` }]
    .concat(pages.map((p) => ({ name: p.name, url: server.url(p.name) })));
  const work = new Map(kinds.map((k) => [k.name, []]));
  for (let i = 0; i < rounds; ++i) {
    for (const kind of kinds) {
      const page = await engine.open(kind.url, options);
      try {
        await page.waitFor(() => (window.floorKeys !== undefined) ||
          (!!window.bandgapTest && window.bandgapTest.waits > 0));
        await page.evaluate(watchWork);
        for (const key of keys) {
          const before = await page.evaluate(() => window.benchKeys());
          await page.press(key);
          await page.waitFor((n) => window.benchKeys() > n, before);
          await page.waitFor(() => window.benchFramesOpen() === 0 &&
            !(window.bandgapTest && window.bandgapTest.livePending));
          work.get(kind.name).push(await page.evaluate(() => window.benchWork()));
        }
      } finally {
        await page.close();
      }
    }
  }
  const heading = `${engine.version}, ${setup.name}, screen ${w}x${h} device px, ` +
    `${keys.length} keys x ${rounds} rounds; a key's work, ms: min median max (median / floor)`;
  printAgainstFloor(heading, kinds, work);
  // The same keys apart: a digit's echo changes one text row, as the
  // floor's keys do; an Enter brings a reading or the next prompt, more
  // rows and the guide's line.
  for (const [what, wanted] of [['digits', (k) => k !== 'Enter'], ['Enters', (k) => k === 'Enter']]) {
    const some = new Map([...work].map(([name, all]) =>
      [name, all.filter((_, j) => wanted(keys[j % keys.length]))]));
    printAgainstFloor(`  of which the ${what}:`, kinds, some);
  }
});
await server.close();
