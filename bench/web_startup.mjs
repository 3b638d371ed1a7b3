// The web page's size (bytes and gzipped) and the time from opening it to
// the program's first prompt in headless chromium, against the load of an
// empty page in the same browser. Run after tools/build-web.sh and
// `npm ci` in tests/web:  node bench/web_startup.mjs [runs]
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { launchBrowser, pagePath } from '../tests/web/support.mjs';

const runs = Number(process.argv[2] || 15);
const page = readFileSync(pagePath);
const empty = Buffer.from('<!doctype html><html><head><meta charset="utf-8"><title>empty</title></head><body></body></html>');
console.log(`page: ${page.length} bytes, ${gzipSync(page, { level: 9 }).length} gzipped`);

const server = createServer((request, response) => {
  response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
  response.end(request.url === '/empty.html' ? empty : page);
});
await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
const base = `http://127.0.0.1:${server.address().port}`;

const browser = await launchBrowser();
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const emptyLoads = [];
const firstPrompts = [];
for (let i = 0; i < runs; ++i) {
  // A new context each time: nothing is cached between runs.
  for (const which of ['empty', 'page']) {
    const context = await browser.newContext();
    const tab = await context.newPage();
    if (which === 'empty') {
      await tab.goto(`${base}/empty.html`, { waitUntil: 'load' });
      emptyLoads.push(await tab.evaluate(() =>
        performance.getEntriesByType('navigation')[0].loadEventEnd));
    } else {
      await tab.goto(`${base}/bandgap.html`);
      await tab.waitForFunction(() => window.bandgapTest &&
        window.bandgapTest.firstPromptMs !== null, null, { timeout: 30000 });
      firstPrompts.push(await tab.evaluate(() => window.bandgapTest.firstPromptMs));
    }
    await context.close();
  }
}
await browser.close();
server.close();
const e = median(emptyLoads);
const p = median(firstPrompts);
console.log(`empty page loaded: median ${e.toFixed(1)} ms after navigation start (${runs} runs)`);
console.log(`first prompt:      median ${p.toFixed(1)} ms after navigation start`);
console.log(`difference:        ${(p - e).toFixed(1)} ms`);
