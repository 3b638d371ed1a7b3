// The page inside a course platform: a host page on 127.0.0.1 sets
// window.API and opens bandgap.html in an iframe, as a platform does. The
// runtime is scorm-again's SCORM 1.2 API; what it was given is read back
// through its own listeners and getFlattenedCMI(). Runtimes that refuse
// must leave the exercise exactly as it is without a platform.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import {
  kCurrentPrompt, kRepeatQuestion, kTemperaturePrompt, roadFromPlot, roadToPlot, roadToTable,
} from './road.mjs';
import {
  launchBrowser, pagePath, readZip, sourceDir, typeLine, waitFor, waitForRow,
} from './support.mjs';

const kNotice = 'Результаты не удалось передать в курс. The results could not be sent to the course.';
// The limits of the strictest platforms.
const kIdentifier = /^[\u0021-\u007E]{0,255}$/;
const kTime = /^([01]\d|2[0-3]):[0-5]\d:[0-5]\d(\.\d{1,2})?$/;
const kTimespan = /^\d{2,4}:[0-5]\d:[0-5]\d(\.\d{1,2})?$/;

const runtimeScript = readFileSync(createRequire(import.meta.url)
  .resolve('scorm-again/scorm12'));

// The host: ?runtime=scorm-again (with &earlier=<suspend data> for an
// attempt continued from an earlier launch, &commit=/commit to send each
// commit to this server, as a platform's runtime does), false (every call
// answers "false") or throws (every call throws).
const kHost = `<!doctype html>
<html><head><meta charset="utf-8"><title>course</title>
<style>body { margin: 0; } iframe { border: 0; width: 1300px; height: 1100px; }</style>
<script src="/scorm12.js"></script>
<script>
  const query = new URLSearchParams(location.search);
  const kind = query.get('runtime');
  window.sets = [];
  window.commits = [];
  window.finishes = [];
  window.initializes = 0;
  const names = ['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue',
    'LMSCommit', 'LMSGetLastError', 'LMSGetErrorString', 'LMSGetDiagnostic'];
  if (kind === 'scorm-again') {
    const api = new Scorm12API({ logLevel: 5, lmsCommitUrl: query.get('commit') || false });
    if (query.has('student')) api.loadFromJSON({ core: { student_name: query.get('student') } });
    if (query.has('earlier')) {
      api.loadFromJSON({ core: { entry: 'resume', lesson_status: 'incomplete' },
        suspend_data: query.get('earlier') });
    }
    api.on('LMSInitialize', () => ++window.initializes);
    api.on('LMSSetValue', (element, value) => window.sets.push([element, value]));
    api.on('LMSCommit', () => window.commits.push(api.getFlattenedCMI()));
    api.on('LMSFinish', () => window.finishes.push(api.getFlattenedCMI()));
    window.API = api;
  } else if (kind === 'false') {
    window.API = Object.fromEntries(names.map((n) =>
      [n, n === 'LMSGetLastError' ? () => '101' : () => 'false']));
  } else if (kind === 'throws') {
    window.API = Object.fromEntries(names.map((n) =>
      [n, () => { throw new Error('the platform is gone'); }]));
  }
</script></head>
<body><iframe id="course"></iframe>
<script>
  // The page in this frame, in a frame inside it (&frame=/frame.html), or
  // in a window of its own (&window).
  if (query.has('window')) document.getElementById('course').remove();
  else document.getElementById('course').src = query.get('frame') || '/bandgap.html';
</script></body></html>`;

let browser;
let server;
let base;
// The platform's server for commits: gone once this is set.
let commitsGone = false;
before(async () => {
  browser = await launchBrowser();
  const page = readFileSync(pagePath);
  server = createServer((request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    if (path === '/commit') {
      request.resume();
      request.on('end', () => {
        if (commitsGone) {
          request.socket.destroy();
          return;
        }
        response.writeHead(200, { 'Content-Type': 'application/json' });
        response.end('{"result":true,"errorCode":0}');
      });
      return;
    }
    const body = {
      '/host.html': kHost, '/scorm12.js': runtimeScript, '/bandgap.html': page,
      '/frame.html': '<!doctype html><style>body { margin: 0; } iframe { border: 0; ' +
        'width: 1300px; height: 1100px; }</style><iframe src="/bandgap.html"></iframe>',
    }[path];
    if (body === undefined) {
      response.writeHead(404);
      response.end();
      return;
    }
    const type = path.endsWith('.js') ? 'text/javascript' : 'text/html';
    response.writeHead(200, { 'Content-Type': `${type}; charset=utf-8` });
    response.end(body);
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  base = `http://127.0.0.1:${server.address().port}`;
});
after(async () => {
  await browser?.close();
  await new Promise((done) => (server ? server.close(done) : done()));
});

// The exercise in a host page (or alone, with `query` null): { page, frame }
// where frame is the exercise's document, waiting for the current.
async function openExercise(query) {
  const context = await browser.newContext({ viewport: { width: 1300, height: 1100 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  let frame;
  if (query === null) {
    await page.goto(`${base}/bandgap.html`);
    frame = page.mainFrame();
  } else {
    await page.goto(`${base}/host.html?${query}`);
    frame = await (await page.$('#course')).contentFrame();
  }
  await waitForRow(frame, 2, kCurrentPrompt);
  await frame.locator('#canvas').click();
  return { page, frame, errors, close: () => context.close() };
}

// The typical road for the current `current`, up to Eg (or only to the
// table with `toTable`); `shots` collects each screen on the way (its rows,
// and the canvas's picture for the plot); `afterCurrent` runs once the
// current is taken. The keys go to the page, which hands them to the frame.
async function road(page, frame, current, { shots = [], toTable = false, afterCurrent } = {}) {
  const shot = async () => shots.push(await frame.evaluate(() => (window.bandgapTest.graphics
    ? document.getElementById('canvas').toDataURL() : window.bandgapTest.rows.join('\n'))));
  const student = {
    keyboard: page.keyboard,
    evaluate: (...a) => frame.evaluate(...a),
    waitForFunction: (...a) => frame.waitForFunction(...a),
  };
  const at = async (step) => {
    await shot();
    if (step === 'temperature' && afterCurrent) await afterCurrent();
  };
  if (toTable) {
    await roadToTable(student, { current, at });
    return shots;
  }
  await roadToPlot(student, { current, at });
  await roadFromPlot(student, async (step) => step === 'plot' && shot(),
    { eg: null, toResult: true });
  await shot();
  return shots;
}

// From the Eg screen: Esc, and at the repeat question Esc again to end.
async function endProgram(page, frame) {
  await page.keyboard.press('Escape');
  await waitForRow(frame, 1, kRepeatQuestion);
  await page.keyboard.press('Escape');
  await waitFor(frame, () => window.bandgapTest.exitCode === 0);
}

// The record's files as the save button downloads them.
async function downloadRecord(page, frame) {
  const [download] = await Promise.all([
    page.waitForEvent('download'), frame.locator('#save').click()]);
  const files = readZip(readFileSync(await download.path()));
  await frame.locator('#canvas').click();
  return files;
}

// What a run's CSV should give the course: the interactions as [id, value]
// and the run's line of the suspend data.
function expectedReport(label, csv) {
  const interactions = [];
  const rows = [];
  const temperatures = {};
  const points = { ln1: 'ln1', '1/T1': 'invT1_perK', ln2: 'ln2', '1/T2': 'invT2_perK' };
  const compact = (v) => (v.includes('.') ? v.replace(/0+$/, '').replace(/\.$/, '') : v);
  for (const line of csv.trim().split('\n').slice(1)) {
    const [section, k, quantity, value] = line.split(',');
    if (section === 'run') interactions.push([`${label}_I_mA`, value]);
    else if (section === 'reading' && quantity === 't') temperatures[k] = value;
    else if (section === 'reading') interactions.push([`${label}_U_t${compact(temperatures[k])}`, value]);
    else if (section === 'dimensions') interactions.push([`${label}_${quantity}_mm`, value]);
    else if (section === 'points') interactions.push([`${label}_${points[quantity]}`, value]);
    else if (section === 'result') interactions.push([`${label}_Eg_eV`, value]);
    else if (section === 'table') (rows[k - 1] ||= []).push(compact(value));
  }
  return { interactions, tables: `${label}:${rows.map((r) => r.join(',')).join(';')}` };
}

// The interactions of a flattened CMI, in order, and that each is within
// the limits: a printable identifier, numeric, neutral, a time of day.
function committedInteractions(cmi) {
  const found = [];
  for (let n = 0; `cmi.interactions.${n}.id` in cmi; ++n) {
    const at = (field) => cmi[`cmi.interactions.${n}.${field}`];
    assert.match(at('id'), kIdentifier);
    assert.ok(at('student_response').length <= 255, at('student_response'));
    assert.equal(at('type'), 'numeric');
    assert.equal(at('result'), 'neutral');
    assert.match(at('time'), kTime);
    found.push([at('id'), at('student_response')]);
  }
  return found;
}

const lastCommit = (page) => page.evaluate(() => window.commits[window.commits.length - 1] || {});

test('in a course: every value of two runs, the status, the tables and the session time', async () => {
  const started = Date.now();
  const run = await openExercise('runtime=scorm-again&student=' +
    encodeURIComponent('Иванова, Мария'));
  assert.equal(await run.page.evaluate(() => window.initializes), 1);
  // A first entry: incomplete at once.
  await waitFor(run.page, () => window.commits.length > 0);
  assert.equal((await lastCommit(run.page))['cmi.core.lesson_status'], 'incomplete');
  await road(run.page, run.frame, 5);
  await waitFor(run.page, () => (window.commits[window.commits.length - 1] || {})['cmi.core.lesson_status'] === 'completed');
  const first = (await downloadRecord(run.page, run.frame)).get('run-001.csv').toString('utf8');
  // A second run by keys: another current.
  await run.page.keyboard.press('Escape');
  await waitForRow(run.frame, 1, kRepeatQuestion);
  await run.page.keyboard.press('Enter');
  await waitForRow(run.frame, 2, kCurrentPrompt);
  await road(run.page, run.frame, 7);
  const files = await downloadRecord(run.page, run.frame);
  assert.equal(files.get('run-001.csv').toString('utf8'), first);
  // The page to hand in names the student as the platform does.
  assert.match(files.get('run-002.html').toString('utf8'),
    /Студент: <span class="fill">Иванова, Мария<\/span>/);
  const second = files.get('run-002.csv').toString('utf8');
  await endProgram(run.page, run.frame);
  await waitFor(run.page, () => window.finishes.length === 1);

  const one = expectedReport('r1', first);
  const two = expectedReport('r2', second);
  const cmi = await run.page.evaluate(() => window.finishes[0]);
  assert.deepEqual(committedInteractions(cmi), [...one.interactions, ...two.interactions]);
  assert.equal(one.interactions.length, 1 + 12 + 3 + 4 + 1);
  assert.equal(cmi['cmi.suspend_data'], `${one.tables}\n${two.tables}`);
  assert.ok(cmi['cmi.suspend_data'].length <= 4096);
  assert.equal(cmi['cmi.core.lesson_status'], 'completed');
  assert.equal(cmi['cmi.core.exit'], '');
  // The session's length, as the runtime was told it.
  const sets = await run.page.evaluate(() => window.sets);
  assert.deepEqual(sets.filter(([e]) => e === 'cmi.core.lesson_status').map(([, v]) => v),
    ['incomplete', 'completed']);
  const sessionTimes = sets.filter(([e]) => e === 'cmi.core.session_time').map(([, v]) => v);
  assert.equal(sessionTimes.length, 1);
  assert.match(sessionTimes[0], kTimespan);
  const [h, m, s] = sessionTimes[0].split(':').map(Number);
  assert.ok((h * 3600 + m * 60 + s) * 1000 <= Date.now() - started, sessionTimes[0]);
  // Every element as it was set, in order, against the example kept in
  // the tests (the clock's values aside).
  const log = sets.map(([e, v]) => [e, /(\.time|session_time)$/.test(e) ? 'hh:mm:ss' : v]);
  const example = join(sourceDir, 'tests/web/scorm/two-runs-set.json');
  if (process.env.BANDGAP_WRITE_EXAMPLE) {
    writeFileSync(example, `[\n${log.map((entry) => JSON.stringify(entry)).join(',\n')}\n]\n`);
  }
  assert.deepEqual(log, JSON.parse(readFileSync(example, 'utf8')));
  // A commit after each step: after the current, each reading, the
  // dimensions and Eg with its points, in both runs; the last at the end.
  const commits = await run.page.evaluate(() => window.commits);
  const counts = new Set(commits.map((c) => Object.keys(c).filter((k) => k.endsWith('.id')).length));
  for (const offset of [0, 21]) {
    for (const count of [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 21]) {
      assert.ok(counts.has(offset + count), `no commit with ${offset + count} interactions`);
    }
  }
  assert.deepEqual(commits[commits.length - 1], cmi);
  assert.equal(await run.frame.locator('#course-status').isVisible(), false);
  // A new session after the end is the page's own: the course has
  // finished this launch, and the line under the screen says so.
  await run.frame.locator('#again').click();
  await waitForRow(run.frame, 2, kCurrentPrompt);
  assert.match(await run.frame.locator('#course-status').textContent(),
    /^Этот сеанс в курс не передаётся.*This session is not sent to the course/);
  assert.equal(await run.page.evaluate(() => window.finishes.length), 1);
  assert.deepEqual(run.errors, []);
  await run.close();
});

test('a course runtime that refuses, throws or goes away mid-run: the same screens, one notice', async () => {
  const plain = await openExercise(null);
  const shots = await road(plain.page, plain.frame, 5);
  const record = (await downloadRecord(plain.page, plain.frame)).get('run-001.csv');
  await endProgram(plain.page, plain.frame);
  assert.equal(await plain.frame.locator('#course-status').isVisible(), false);
  assert.deepEqual(plain.errors, []);
  await plain.close();

  const cases = [
    ['every call answers "false"', 'runtime=false'],
    ['every call throws', 'runtime=throws'],
    ['the platform\'s server is gone mid-run', 'runtime=scorm-again&commit=/commit',
      () => { commitsGone = true; }],
    ['the runtime goes away mid-run', 'runtime=scorm-again', (page) => page.evaluate(() => {
      for (const name of ['LMSSetValue', 'LMSGetValue', 'LMSCommit', 'LMSFinish', 'LMSGetLastError']) {
        window.API[name] = () => { throw new Error('gone'); };
      }
    })],
  ];
  for (const [what, query, midRun] of cases) {
    commitsGone = false;
    const run = await openExercise(query);
    // Until the platform fails, all is well.
    const afterCurrent = midRun && (async () => {
      assert.equal(await run.frame.locator('#course-status').isVisible(), false, what);
      await midRun(run.page);
    });
    const seen = await road(run.page, run.frame, 5, { afterCurrent });
    assert.equal(seen.length, shots.length, what);
    seen.forEach((screen, i) => assert.equal(screen, shots[i], `${what}: screen ${i + 1}`));
    assert.equal(await run.frame.locator('#course-status').textContent(), kNotice, what);
    assert.equal(await run.frame.locator('#course-status').isVisible(), true, what);
    assert.ok((await downloadRecord(run.page, run.frame)).get('run-001.csv').equals(record), what);
    await endProgram(run.page, run.frame);
    assert.deepEqual(run.errors, [], what);
    await run.close();
  }
});

test('an attempt continued from an earlier launch: its runs kept while they fit, the page left mid-run', async () => {
  // Nine earlier runs of about 440 characters: with this launch's run the
  // tables pass 4096 characters, and the oldest whole runs give way.
  const row = (t) => `${t},2129.190818,298,0.003356,7.663497`;
  const earlierRuns = Array.from({ length: 9 }, (_, i) =>
    `r${i + 1}:${Array.from({ length: 12 }, (_, j) => row(25 + 5 * j)).join(';')}`);
  const earlier = earlierRuns.join('\n');
  assert.ok(earlier.length < 4096);
  const run = await openExercise(`runtime=scorm-again&earlier=${encodeURIComponent(earlier)}`);
  await road(run.page, run.frame, 5, { toTable: true });
  const csv = (await downloadRecord(run.page, run.frame)).get('run-001.csv').toString('utf8');
  // Leaving the page mid-run ends the launch: suspended, not completed.
  await run.page.evaluate(() => { document.getElementById('course').src = 'about:blank'; });
  await waitFor(run.page, () => window.finishes.length === 1);
  const cmi = await run.page.evaluate(() => window.finishes[0]);
  const expected = expectedReport('s2_r1', csv);
  assert.deepEqual(committedInteractions(cmi), expected.interactions);
  const kept = cmi['cmi.suspend_data'].split('\n');
  assert.ok(cmi['cmi.suspend_data'].length <= 4096);
  assert.equal(kept[kept.length - 1], expected.tables);
  const dropped = earlierRuns.length - (kept.length - 1);
  assert.ok(dropped > 0);
  assert.deepEqual(kept.slice(0, -1), earlierRuns.slice(dropped));
  // One more earlier run would not have fitted.
  assert.ok([earlierRuns[dropped - 1], ...kept].join('\n').length > 4096);
  assert.equal(cmi['cmi.core.lesson_status'], 'incomplete');
  assert.equal(cmi['cmi.core.exit'], 'suspend');
  assert.match(cmi['cmi.core.session_time'], kTimespan);
  const sets = await run.page.evaluate(() => window.sets);
  assert.deepEqual(sets.filter(([e]) => e === 'cmi.core.lesson_status'), []);
  assert.deepEqual(run.errors, []);
  await run.close();
});

test('the runtime is found two frames up and through the opener', async () => {
  for (const launch of ['frame=/frame.html', 'window']) {
    const context = await browser.newContext({ viewport: { width: 1300, height: 1100 } });
    const host = await context.newPage();
    await host.goto(`${base}/host.html?runtime=scorm-again&${launch}`);
    let frame;
    let keys;
    if (launch === 'window') {
      const [opened] = await Promise.all([context.waitForEvent('page'),
        host.evaluate(() => { window.open('/bandgap.html', 'course'); })]);
      frame = opened.mainFrame();
      keys = opened;
    } else {
      await waitFor(host, () => {
        const inner = document.getElementById('course').contentWindow.frames[0];
        return inner !== undefined && inner.location.pathname === '/bandgap.html';
      });
      frame = host.frames().find((f) => f.url().endsWith('/bandgap.html'));
      keys = host;
    }
    await waitForRow(frame, 2, kCurrentPrompt);
    await frame.locator('#canvas').click();
    await typeLine(keys, '5');
    await waitForRow(frame, 1, kTemperaturePrompt);
    await waitFor(host, () => (window.commits[window.commits.length - 1] || {})[
      'cmi.interactions.0.id'] === 'r1_I_mA');
    await context.close();
  }
});
