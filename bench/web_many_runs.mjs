// Whether the web page's steps grow slower as a session's runs pile up: in
// chromium, batches of short runs one after another in one page (the
// current, one reading, Ctrl-Break, a new session), each batch's time and
// the part of it spent in the page's handling of the record before each
// wait (the 'record' call and what listens to it). A step that costs the
// same however many runs came before gives batches of one time. Run after
// tools/build-web.sh and `npm ci` in tests/web:
//   node bench/web_many_runs.mjs [batches] [runs per batch] [readings per
//     run] [page.html...]
import { engineMissing, launchEngine } from '../tests/web/engines.mjs';
import { pagesToMeasure, servePages } from './web_floors.mjs';

const batches = Number(process.argv[2] || 6);
const perBatch = Number(process.argv[3] || 50);
const readings = Number(process.argv[4] || 1);
const pages = pagesToMeasure(process.argv.slice(5));
const server = await servePages(pages);

// In the page: the time in the record's handling, kept apart.
function watchRecord() {
  const page = Module.bandgapPage;
  const record = page.record;
  window.benchRecordMs = 0;
  page.record = function (...args) {
    const start = performance.now();
    try {
      return record.apply(this, args);
    } finally {
      window.benchRecordMs += performance.now() - start;
    }
  };
}

// In the page: `runs` short runs of `readings` readings each (25, 30, ...
// °C), as the page's keys make them; the time they took and the record's
// part of it.
async function shortRuns([runs, readings]) {
  const until = (ready) => new Promise((done) => {
    const look = () => (ready() ? done() : setTimeout(look, 0));
    look();
  });
  const key = (k) => dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true }));
  const waits = () => window.bandgapTest.waits;
  window.benchRecordMs = 0;
  const start = performance.now();
  for (let run = 0; run < runs; ++run) {
    let before = waits();
    key('5');
    key('Enter');
    await until(() => waits() >= before + 2);
    for (let k = 0; k < readings; ++k) {
      // A reading: its temperature, and the Enter after its voltage.
      before = waits();
      for (const c of `${25 + 5 * k}`) key(c);
      key('Enter');
      if (k > 0) key('Enter');
      await until(() => waits() >= before + (k > 0 ? 4 : 3));
    }
    before = waits();
    key('Pause');
    await until(() => window.bandgapTest.exitCode !== null);
    document.getElementById('again').click();
    await until(() => window.bandgapTest.exitCode === null && waits() > before);
  }
  return { ms: performance.now() - start, recordMs: window.benchRecordMs };
}

const missing = engineMissing('chromium');
if (missing) {
  console.log(`chromium: not measured, ${missing}`);
} else {
  const engine = await launchEngine('chromium');
  try {
    for (const p of pages) {
      const page = await engine.open(server.url(p.name), { width: 1366, height: 768 });
      try {
        await page.waitFor(() => !!window.bandgapTest && window.bandgapTest.waits > 0);
        await page.evaluate(watchRecord);
        console.log(`${engine.version}, ${p.name}: ${batches} batches of ${perBatch} runs ` +
          `(the current, ${readings} reading(s), Ctrl-Break, a new session)`);
        console.log('  runs before   batch ms   in the record\'s handling ms');
        for (let b = 0; b < batches; ++b) {
          const t = await page.evaluate(shortRuns, [perBatch, readings]);
          console.log(`  ${String(b * perBatch).padStart(11)}   ${t.ms.toFixed(0).padStart(8)}` +
            `   ${t.recordMs.toFixed(0).padStart(8)}`);
        }
      } finally {
        await page.close();
      }
    }
  } finally {
    await engine.close();
  }
}
await server.close();
