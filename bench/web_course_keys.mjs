// The web page in a course whose platform commits slowly: the page in a
// frame of a host page whose SCORM 1.2 API (scorm-again) takes `commitMs`
// (200 by default) for each LMSCommit, synchronously, as a platform's
// request to a busy server does; the student types the typical road at ten
// keys a second, to Eg. For each key: from its event's time to the
// program's next wait for a key (the screen of the key shown), min /
// median / max and the keys over 100 ms, with the commits made. In
// chromium; run after tools/build-web.sh and `npm ci` in tests/web:
//   node bench/web_course_keys.mjs [commitMs] [rounds]
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { launchBrowser, pagePath } from '../tests/web/support.mjs';
import { summary } from './web_floors.mjs';

const commitMs = Number(process.argv[2] || 200);
const rounds = Number(process.argv[3] || 3);
const kGapMs = 100;

const runtime = readFileSync(createRequire(new URL('../tests/web/', import.meta.url).href)
  .resolve('scorm-again/scorm12'));
const host = `<!doctype html><meta charset="utf-8"><script src="/scorm12.js"></script>
<script>
  const api = new Scorm12API({ logLevel: 5 });
  window.commits = 0;
  window.API = new Proxy(api, { get: (target, name) => name !== 'LMSCommit'
    ? target[name].bind(target) : (a) => {
      ++window.commits;
      const end = performance.now() + ${commitMs};
      while (performance.now() < end) {
        // the platform's synchronous request
      }
      return target.LMSCommit(a);
    } });
</script><body style="margin:0"><iframe src="/bandgap.html"
  style="border:0;width:1300px;height:1000px"></iframe>`;
const page = readFileSync(pagePath);
const server = createServer((request, response) => {
  const body = { '/': host, '/scorm12.js': runtime, '/bandgap.html': page }[request.url];
  response.writeHead(body ? 200 : 404, { 'Content-Type': request.url.endsWith('.js')
    ? 'text/javascript' : 'text/html; charset=utf-8' });
  response.end(body);
});
await new Promise((ready) => server.listen(0, '127.0.0.1', ready));

// The road's keys, each with the pause before it: at ten keys a second,
// and a student's look at each new screen is not a pause of the typing.
const keys = ['5', 'Enter'];
for (let t = 25; t <= 80; t += 5) {
  keys.push(...String(t), 'Enter');
  if (t > 25 && t < 80) keys.push('Enter');
}
keys.push('Enter', 'Enter', ...'2.7', 'Enter', ...'1.2', 'Enter', ...'11.6', 'Enter',
  'Escape', 'Escape', 'y', 'Enter', ...'9.6', 'Enter', ...'0.0029', 'Enter', 'Y',
  ...'7.8', 'Enter', ...'0.0033', 'Enter', 'y');

// In the exercise's frame: each key's event time, and the program's next
// wait after it.
function watchKeys() {
  window.latencies = [];
  let pending = [];
  addEventListener('keydown', (e) => { pending.push(e.timeStamp); }, true);
  window.bandgapEvents.on('waiting', () => {
    const now = performance.now();
    for (const t of pending) window.latencies.push(now - t);
    pending = [];
  });
}

const browser = await launchBrowser();
const all = [];
let commits = 0;
for (let round = 0; round < rounds; ++round) {
  const tab = await browser.newPage({ viewport: { width: 1366, height: 1024 } });
  await tab.goto(`http://127.0.0.1:${server.address().port}/`);
  const frame = tab.frames().find((f) => f.url().endsWith('/bandgap.html')) ||
    await (await tab.waitForSelector('iframe')).contentFrame();
  await frame.waitForFunction(() => !!window.bandgapTest && window.bandgapTest.waits > 0);
  await frame.evaluate(watchKeys);
  await frame.locator('#canvas').click();
  for (const key of keys) {
    await tab.keyboard.press(key);
    await new Promise((next) => setTimeout(next, kGapMs));
  }
  await frame.waitForFunction((n) => window.latencies.length >= n, keys.length);
  all.push(...await frame.evaluate(() => window.latencies));
  commits += await tab.evaluate(() => window.commits);
  await tab.close();
}
console.log(`chromium ${browser.version()}, LMSCommit ${commitMs} ms, ${keys.length} keys at ` +
  `${1000 / kGapMs} a second x ${rounds} rounds: a key to its screen, ms: ${summary(all)}; ` +
  `over 100 ms: ${all.filter((t) => t > 100).length}; commits: ${commits / rounds} a run`);
await browser.close();
await new Promise((done) => server.close(done));
