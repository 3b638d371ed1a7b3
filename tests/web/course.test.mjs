// The page inside a course platform: a host page on 127.0.0.1 sets
// window.API and opens bandgap.html in an iframe, as a platform does. The
// runtime is scorm-again's SCORM 1.2 API, as it is or wrapped to behave as
// some platforms' runtimes do; what it was given is read back through its
// own listeners and getFlattenedCMI(). The oracle of what a launch sets is
// tests/web/scorm/two-runs-set.json. Runtimes that refuse must leave the
// exercise exactly as it is without a platform.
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
  downloadRecord, launchBrowser, pagePath, sourceDir, typeLine, waitFor, waitForRow,
} from './support.mjs';

const kNotice = 'Результаты не удалось передать в курс.';
// The limits of the strictest platforms.
const kIdentifier = /^[\u0021-\u007E]{0,255}$/;
const kTime = /^([01]\d|2[0-3]):[0-5]\d:[0-5]\d(\.\d{1,2})?$/;
const kTimespan = /^\d{2,4}:[0-5]\d:[0-5]\d(\.\d{1,2})?$/;

const runtimeScript = readFileSync(createRequire(import.meta.url)
  .resolve('scorm-again/scorm12'));
const examplePath = join(sourceDir, 'tests/web/scorm/two-runs-set.json');
const example = JSON.parse(readFileSync(examplePath, 'utf8'));

// The host. runtime=scorm-again, with
//   &earlier=<suspend data>  an attempt continued from an earlier launch;
//   &attempt=<key>           the attempt kept by this server (/store),
//                            loaded at the start and sent at each commit
//                            and at the end, as a platform's runtime does;
//   &less                    "" for the status and the count of
//                            interactions, as a runtime that drops its
//                            server's answer;
//   &oneAtATime              a request sent while another is pending is
//                            dropped (the server answers after 300 ms);
//   &slowCommit=<ms>         a commit takes that long, synchronously;
//   &mode=, &credit=         the launch's lesson_mode and credit;
//   &commit=/commit          scorm-again's own commit to this server.
// Or runtime=false (every call answers "false"), throws (every call
// throws), none (no API). &size=WxH is the frame's size; &frame=<path>
// what it shows (a frame inside it: /frame.html), &window none.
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
  // Per commit: whether it came inside a key's task of the exercise, and
  // whether a frame was painted after its last key.
  window.commitMoments = [];
  const names = ['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue',
    'LMSCommit', 'LMSGetLastError', 'LMSGetErrorString', 'LMSGetDiagnostic'];
  if (kind === 'scorm-again') {
    const api = new Scorm12API({ logLevel: 5, lmsCommitUrl: query.get('commit') || false });
    api.loadFromJSON({ core: { student_id: 'st-17', student_name: 'Иванова, Мария' } });
    // A first launch, as a platform starts it.
    if (!window.stored) api.loadFromJSON({ core: { entry: 'ab-initio' } });
    if (window.stored) {
      const exit = window.stored['cmi.core.exit'];
      for (const element of ['cmi.core.exit', 'cmi.core.session_time', 'cmi.core.entry']) {
        delete window.stored[element];
      }
      api.loadFromFlattenedJSON(window.stored);
      api.loadFromJSON({ core: { entry: exit === 'suspend' ? 'resume' : '' } });
    }
    if (query.has('earlier')) {
      api.loadFromJSON({ core: { entry: 'resume', lesson_status: 'incomplete' },
        suspend_data: query.get('earlier') });
    }
    if (query.has('mode') || query.has('credit')) {
      api.loadFromJSON({ core: { lesson_mode: query.get('mode') || 'normal',
        credit: query.get('credit') || 'credit' } });
    }
    api.on('LMSInitialize', () => ++window.initializes);
    api.on('LMSSetValue', (element, value) => window.sets.push([element, value]));
    api.on('LMSCommit', () => window.commits.push(api.getFlattenedCMI()));
    api.on('LMSFinish', () => window.finishes.push(api.getFlattenedCMI()));
    const face = Object.fromEntries(names.map((n) => [n, (...a) => api[n](...a)]));
    if (query.has('less')) {
      face.LMSGetValue = (element) => (element === 'cmi.core.lesson_status' ||
        element === 'cmi.interactions._count' ? '' : api.LMSGetValue(element));
    }
    let pending = false;
    window.dropped = 0;
    window.requestPending = () => pending;
    window.platformBusy = () => {
      pending = true;
      fetch('/busy').finally(() => { pending = false; });
    };
    const send = (flat) => {
      if (!query.has('attempt')) return;
      if (pending && query.has('oneAtATime')) {
        ++window.dropped;
        return;
      }
      pending = true;
      fetch('/store?attempt=' + query.get('attempt'), { method: 'POST',
        body: JSON.stringify(flat) }).finally(() => { pending = false; });
    };
    face.LMSCommit = (a) => {
      const exercise = document.getElementById('course')?.contentWindow || {};
      window.commitMoments.push({ watched: 'inKeyTask' in exercise, inKey: exercise.inKeyTask,
        painted: exercise.framesPainted > exercise.framesAtKey });
      const end = performance.now() + Number(query.get('slowCommit') || 0);
      while (performance.now() < end) {
        // a synchronous request to a slow server
      }
      const answer = api.LMSCommit(a);
      send(api.getFlattenedCMI());
      return answer;
    };
    face.LMSFinish = (a) => {
      const flat = api.getFlattenedCMI();
      const answer = api.LMSFinish(a);
      send(flat);
      return answer;
    };
    window.API = face;
    window.runtime = api;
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
  const frame = document.getElementById('course');
  if (query.has('size')) {
    const [width, height] = query.get('size').split('x');
    frame.style.width = width + 'px';
    frame.style.height = height + 'px';
  }
  if (query.has('window')) frame.remove();
  else frame.src = query.get('frame') || '/bandgap.html';
</script></body></html>`;

// The player's window a platform opens from its own page (which has the
// API): the exercise in a frame of it, where window.opener is null.
const kPlayer = '<!doctype html><style>body { margin: 0; } iframe { border: 0; ' +
  'width: 1300px; height: 1100px; }</style><iframe src="/bandgap.html"></iframe>';

let browser;
let server;
let base;
// The platform's server for commits: gone once this is set.
let commitsGone = false;
// The attempts kept by the platform's server, by key.
const attempts = new Map();
before(async () => {
  browser = await launchBrowser();
  const page = readFileSync(pagePath);
  server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const path = url.pathname;
    if (path === '/commit' || path === '/store' || path === '/busy') {
      const chunks = [];
      request.on('data', (c) => chunks.push(c));
      request.on('end', () => {
        if (path === '/commit' && commitsGone) {
          request.socket.destroy();
          return;
        }
        if (path === '/store') {
          attempts.set(url.searchParams.get('attempt'), JSON.parse(Buffer.concat(chunks)));
        }
        setTimeout(() => {
          response.writeHead(200, { 'Content-Type': 'application/json' });
          response.end('{"result":true,"errorCode":0}');
        }, path === '/commit' ? 0 : 300);
      });
      return;
    }
    let body = {
      '/host.html': kHost, '/scorm12.js': runtimeScript, '/bandgap.html': page,
      '/player.html': kPlayer,
      '/frame.html': '<!doctype html><style>body { margin: 0; } iframe { border: 0; ' +
        'width: 1300px; height: 1100px; }</style><iframe src="/bandgap.html"></iframe>',
    }[path];
    if (path === '/host.html' && url.searchParams.has('attempt')) {
      const stored = attempts.get(url.searchParams.get('attempt')) || null;
      body = body.replace('<script src="/scorm12.js">',
        `<script>window.stored = ${JSON.stringify(stored)};</script><script src="/scorm12.js">`);
    }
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

// What the exercise's document notes for the tests: whether a key's task
// is running (the program's work on it included) and the frames painted.
function watchExercise() {
  window.inKeyTask = false;
  window.framesPainted = 0;
  window.framesAtKey = 0;
  addEventListener('keydown', () => {
    window.inKeyTask = true;
    window.framesAtKey = window.framesPainted;
    setTimeout(() => { window.inKeyTask = false; }, 0);
  }, true);
  (function count() {
    requestAnimationFrame(() => { ++window.framesPainted; count(); });
  })();
}

// The exercise in a host page (or alone, with `query` null): { page, frame }
// where frame is the exercise's document, waiting for the current.
async function openExercise(query, context) {
  const own = !context;
  context ||= await browser.newContext({ viewport: { width: 1300, height: 1100 } });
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
  await frame.evaluate(watchExercise);
  await frame.locator('#canvas').click();
  return { page, frame, errors, close: () => (own ? context.close() : page.close()) };
}

// The typical road for the current `current`, up to Eg (or only to the
// table with `toTable`); `at` is given each screen's name on the way, and
// the screens are returned (the text's rows; the plot's picture is the
// record's); `afterCurrent` runs once the current is taken.
// The keys go to the page, which hands them to the frame.
async function road(page, frame, current, { toTable = false, afterCurrent, at } = {}) {
  const shots = [];
  const shot = async (step) => {
    shots.push(await frame.evaluate(() => (window.bandgapTest.graphics
      ? 'the plot' : window.bandgapTest.rows.join('\n'))));
    if (at) await at(step);
  };
  const student = {
    keyboard: page.keyboard,
    evaluate: (...a) => frame.evaluate(...a),
    waitForFunction: (...a) => frame.waitForFunction(...a),
  };
  const step = async (name) => {
    await shot(name);
    if (name === 'temperature' && afterCurrent) await afterCurrent();
  };
  if (toTable) {
    await roadToTable(student, { current, at: step });
    return shots;
  }
  await roadToPlot(student, { current, at: step });
  await roadFromPlot(student, async (name) => name === 'plot' && shot('plot'),
    { eg: null, toResult: true });
  await shot('result');
  return shots;
}

// From the Eg screen: Esc, and at the repeat question Esc again to end.
async function endProgram(page, frame) {
  await page.keyboard.press('Escape');
  await waitForRow(frame, 1, kRepeatQuestion);
  await page.keyboard.press('Escape');
  await waitFor(frame, () => window.bandgapTest.exitCode === 0);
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

// The example's interactions as [id, value], in order; its last suspend
// data.
const exampleInteractions = (() => {
  const ids = new Map();
  const values = new Map();
  for (const [element, value] of example) {
    const m = /^cmi\.interactions\.(\d+)\.(id|student_response)$/.exec(element);
    if (m) (m[2] === 'id' ? ids : values).set(Number(m[1]), value);
  }
  return [...ids.keys()].sort((a, b) => a - b).map((n) => [ids.get(n), values.get(n)]);
})();
const exampleTables = example.filter(([e]) => e === 'cmi.suspend_data').pop()[1]
  .split('\n').slice(1);
// The example's first run up to its table: the current, the readings and
// the dimensions.
const firstRunToTable = exampleInteractions.filter(([id]) => /^r1_(I|U|a|b|l)_/.test(id));

const lastCommit = (page) => page.evaluate(() => window.commits[window.commits.length - 1] || {});

test('in a course: every value of two runs, the status, the score, the tables and the session time', async () => {
  const started = Date.now();
  const run = await openExercise('runtime=scorm-again&student=' +
    encodeURIComponent('Иванова, Мария'));
  assert.equal(await run.page.evaluate(() => window.initializes), 1);
  // A first entry: incomplete and suspended at once, committed.
  await waitFor(run.page, () => window.commits.length > 0);
  const first = await lastCommit(run.page);
  assert.equal(first['cmi.core.lesson_status'], 'incomplete');
  assert.equal(first['cmi.core.exit'], 'suspend');
  await road(run.page, run.frame, 5);
  await waitFor(run.page, () => (window.commits[window.commits.length - 1] || {})['cmi.core.lesson_status'] === 'completed');
  const firstCsv = (await downloadRecord(run.page, run.frame)).get('run-001.csv');
  // A second run by keys: another current.
  await run.page.keyboard.press('Escape');
  await waitForRow(run.frame, 1, kRepeatQuestion);
  await run.page.keyboard.press('Enter');
  await waitForRow(run.frame, 2, kCurrentPrompt);
  await road(run.page, run.frame, 7);
  const files = await downloadRecord(run.page, run.frame);
  assert.ok(files.get('run-001.csv').equals(firstCsv));
  // The page to hand in names the student as the platform does.
  assert.match(files.get('run-002.html').toString('utf8'),
    /Студент: <span class="fill">Иванова, Мария<\/span>/);
  await endProgram(run.page, run.frame);
  await waitFor(run.page, () => window.finishes.length === 1);

  const cmi = await run.page.evaluate(() => window.finishes[0]);
  const sets = await run.page.evaluate(() => window.sets);
  // Every element as it was set, in order, against the example (the
  // clock's values aside, and of the suspend data, which is set as often
  // as values are sent, its last version).
  const suspendData = sets.filter(([e]) => e === 'cmi.suspend_data').map(([, v]) => v);
  const log = sets.filter(([e]) => e !== 'cmi.suspend_data')
    .map(([e, v]) => [e, /(\.time|session_time)$/.test(e) ? 'hh:mm:ss' : v])
    .concat([['cmi.suspend_data', suspendData[suspendData.length - 1]]]);
  if (process.env.BANDGAP_WRITE_EXAMPLE) {
    writeFileSync(examplePath, `[\n${log.map((entry) => JSON.stringify(entry)).join(',\n')}\n]\n`);
  }
  assert.deepEqual(log, example);
  // What the platform kept is what was set, and what the record holds.
  assert.deepEqual(committedInteractions(cmi), exampleInteractions);
  assert.equal(exampleInteractions.length, 2 * (1 + 12 + 3 + 4 + 1));
  for (const [id, value] of exampleInteractions.filter(([i]) => i.startsWith('r1_'))) {
    const quantity = { I_mA: ',I,', a_mm: ',a,', Eg_eV: ',Eg,' }[id.slice(3)];
    if (quantity) assert.match(firstCsv.toString('utf8'), new RegExp(`${quantity}${value},`));
  }
  assert.equal(cmi['cmi.suspend_data'], suspendData[suspendData.length - 1]);
  assert.equal(cmi['cmi.suspend_data'].split('\n')[0], 'i:42');
  assert.ok(cmi['cmi.suspend_data'].length <= 4096);
  assert.equal(cmi['cmi.core.lesson_status'], 'completed');
  assert.equal(cmi['cmi.core.exit'], '');
  // The score: full marks, set only with the first Eg.
  assert.equal(cmi['cmi.core.score.raw'], '100');
  assert.equal(cmi['cmi.core.score.max'], '100');
  const firstScore = sets.findIndex(([e]) => e.startsWith('cmi.core.score.'));
  const firstEg = sets.findIndex(([, v]) => v === 'r1_Eg_eV');
  assert.ok(firstEg >= 0 && firstScore > firstEg);
  const sessionTimes = sets.filter(([e]) => e === 'cmi.core.session_time').map(([, v]) => v);
  assert.equal(sessionTimes.length, 1);
  assert.match(sessionTimes[0], kTimespan);
  const [h, m, s] = sessionTimes[0].split(':').map(Number);
  assert.ok((h * 3600 + m * 60 + s) * 1000 <= Date.now() - started, sessionTimes[0]);
  // Never inside a key's task, and only after the key's screen was
  // painted.
  const moments = await run.page.evaluate(() => window.commitMoments);
  assert.deepEqual(moments.filter((c) => c.watched && (c.inKey || !c.painted)), []);
  assert.deepEqual(await run.page.evaluate(() => window.commits[window.commits.length - 1]), cmi);
  assert.equal(await run.frame.locator('#course-status').isVisible(), false);
  // A new session after the end is the page's own: the course has
  // finished this launch, and the line under the screen says so.
  await run.frame.locator('#again').click();
  await waitForRow(run.frame, 2, kCurrentPrompt);
  assert.match(await run.frame.locator('#course-status').textContent(),
    /^Этот сеанс в курс не передаётся/);
  assert.equal(await run.page.evaluate(() => window.finishes.length), 1);
  assert.deepEqual(run.errors, []);
  await run.close();
});

test('a commit that takes 300 ms: every screen comes first, the commits wait for a pause', async () => {
  const run = await openExercise('runtime=scorm-again&slowCommit=300');
  await waitFor(run.page, () => window.commits.length === 1);
  // Each step's screen is there at once, whatever the platform takes: the
  // road polls for each and goes on at once.
  await road(run.page, run.frame, 5);
  await waitFor(run.page, () => (window.commits[window.commits.length - 1] || {})['cmi.core.lesson_status'] === 'completed');
  const moments = await run.page.evaluate(() => window.commitMoments);
  assert.deepEqual(moments.filter((c) => c.watched && (c.inKey || !c.painted)), []);
  // Far fewer than the run's steps: the start, a pause or two, the end.
  assert.ok(moments.length <= 8, `${moments.length} commits`);
  assert.deepEqual(committedInteractions(await lastCommit(run.page)),
    exampleInteractions.slice(0, 21));
  assert.deepEqual(run.errors, []);
  await run.close();
});

test('a course runtime that refuses, throws or goes away mid-run: the same screens, one notice', async () => {
  const plain = await openExercise(null);
  const shots = await road(plain.page, plain.frame, 5);
  const record = await downloadRecord(plain.page, plain.frame);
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
    assert.deepEqual(seen, shots, what);
    await waitFor(run.frame, (notice) => document.getElementById('course-status').textContent === notice &&
      !document.getElementById('course-status').hidden, kNotice);
    const files = await downloadRecord(run.page, run.frame);
    for (const name of ['run-001.csv', 'run-001.png']) {
      assert.ok(files.get(name).equals(record.get(name)), `${what}: ${name}`);
    }
    await endProgram(run.page, run.frame);
    assert.deepEqual(run.errors, [], what);
    await run.close();
  }
});

test('three launches of one attempt on runtimes that answer less and drop requests: every value kept once, the status never lowered', async () => {
  const cases = [
    ['scorm-again as it is', ''],
    ['"" for the status and the count, one request at a time, no credit',
      '&less&oneAtATime&credit=no-credit'],
  ];
  for (const [what, options] of cases) {
    const attempt = String(Math.random()).slice(2);
    const query = `runtime=scorm-again&attempt=${attempt}${options}`;
    const stored = () => attempts.get(attempt) || {};
    // The launch's end has reached the platform's server.
    const ended = async (page) => {
      await waitFor(page, () => window.finishes.length === 1 && !window.requestPending());
    };
    // Launch 1: to the table, a pause, and the page left while the
    // platform is busy with another request.
    let run = await openExercise(query);
    await road(run.page, run.frame, 5, { toTable: true });
    await poll(() => committedInteractions(stored()).length === 16, what);
    await run.page.evaluate(() => {
      window.platformBusy();
      document.getElementById('course').src = 'about:blank';
    });
    await ended(run.page);
    await run.close();
    assert.equal(stored()['cmi.core.exit'], 'suspend', what);
    assert.equal(stored()['cmi.core.lesson_status'], 'incomplete', what);
    assert.deepEqual(committedInteractions(stored()), firstRunToTable, what);
    // Launch 2: continued, to Eg, and the program ended.
    run = await openExercise(query);
    await road(run.page, run.frame, 5);
    await poll(() => stored()['cmi.core.lesson_status'] === 'completed', what);
    await endProgram(run.page, run.frame);
    await ended(run.page);
    await run.close();
    // Launch 3: opened and left at once.
    run = await openExercise(query);
    await run.page.evaluate(() => { document.getElementById('course').src = 'about:blank'; });
    await ended(run.page);
    await run.close();
    const cmi = stored();
    assert.deepEqual(committedInteractions(cmi), firstRunToTable.concat(
      exampleInteractions.slice(0, 21).map(([id, value]) => [`s2_${id}`, value])), what);
    assert.equal(cmi['cmi.core.lesson_status'], 'completed', what);
    assert.equal(cmi['cmi.core.score.raw'], '100', what);
    assert.deepEqual(cmi['cmi.suspend_data'].split('\n'),
      ['i:37', exampleTables[0], `s2_${exampleTables[0]}`], what);
  }
});

// Polls `check` in the test (a value kept by this server) within the
// pages' bound.
async function poll(check, what) {
  const end = Date.now() + 20000;
  while (!check()) {
    if (Date.now() > end) throw new Error(`${what}: not within 20 s`);
    await new Promise((next) => setTimeout(next, 20));
  }
}

test('review and a second window of the attempt: nothing reported, the line says why', async () => {
  // Review: the exercise runs, nothing is set.
  const review = await openExercise('runtime=scorm-again&mode=review&credit=no-credit');
  await typeLine(review.page, '5');
  await waitForRow(review.frame, 1, kTemperaturePrompt);
  assert.match(await review.frame.locator('#course-status').textContent(), /^Просмотр попытки/);
  await review.page.evaluate(() => { document.getElementById('course').src = 'about:blank'; });
  await waitFor(review.page, () => window.finishes.length === 1);
  assert.deepEqual(await review.page.evaluate(() => window.sets), []);
  assert.deepEqual(review.errors, []);
  await review.close();
  // The course opened twice in one browser: the first window reports, the
  // second says so and sets nothing; also where the browser has no locks,
  // as on a page not served over https.
  for (const https of [true, false]) {
    const context = await browser.newContext({ viewport: { width: 1300, height: 1100 } });
    if (!https) {
      await context.addInitScript(() => {
        Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
      });
    }
    const one = await openExercise('runtime=scorm-again', context);
    await waitFor(one.page, () => window.commits.length === 1);
    const two = await openExercise('runtime=scorm-again', context);
    await waitFor(two.frame, () => !document.getElementById('course-status').hidden);
    assert.match(await two.frame.locator('#course-status').textContent(),
      /^Работа уже открыта в другом окне/);
    await typeLine(two.page, '7');
    await waitForRow(two.frame, 1, kTemperaturePrompt);
    await typeLine(one.page, '5');
    await waitForRow(one.frame, 1, kTemperaturePrompt);
    await waitFor(one.page, () => window.sets.some(([e, v]) => e.endsWith('.student_response') &&
      v === '5.000000'));
    assert.deepEqual(await two.page.evaluate(() => window.sets), [], `https ${https}`);
    assert.deepEqual(await two.page.evaluate(() => window.commits.length), 0);
    await context.close();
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
  // Leaving the page mid-run ends the launch: suspended, not completed.
  await run.page.evaluate(() => { document.getElementById('course').src = 'about:blank'; });
  await waitFor(run.page, () => window.finishes.length === 1);
  const cmi = await run.page.evaluate(() => window.finishes[0]);
  assert.deepEqual(committedInteractions(cmi),
    firstRunToTable.map(([id, value]) => [`s2_${id}`, value]));
  const kept = cmi['cmi.suspend_data'].split('\n');
  assert.ok(cmi['cmi.suspend_data'].length <= 4096);
  assert.equal(kept[0], 'i:16');
  assert.equal(kept[kept.length - 1], `s2_${exampleTables[0]}`);
  const dropped = earlierRuns.length - (kept.length - 2);
  assert.ok(dropped > 0);
  assert.deepEqual(kept.slice(1, -1), earlierRuns.slice(dropped));
  // One more earlier run would not have fitted.
  assert.ok([kept[0], earlierRuns[dropped - 1], ...kept.slice(1)].join('\n').length > 4096);
  assert.equal(cmi['cmi.core.lesson_status'], 'incomplete');
  assert.equal(cmi['cmi.core.exit'], 'suspend');
  assert.match(cmi['cmi.core.session_time'], kTimespan);
  const sets = await run.page.evaluate(() => window.sets);
  assert.deepEqual(sets.filter(([e]) => e === 'cmi.core.lesson_status'), []);
  assert.deepEqual(run.errors, []);
  await run.close();
});

test('the page left before the frame after a key: the value the key took reaches the course', async () => {
  const run = await openExercise('runtime=scorm-again');
  await typeLine(run.page, '5');
  await waitForRow(run.frame, 1, kTemperaturePrompt);
  await typeLine(run.page, '25');
  await waitFor(run.frame, () => window.bandgapTest.rows[9].substr(34, 5) === '25.00');
  await run.page.keyboard.type('30');
  await waitForRow(run.frame, 2, '30');
  // The Enter that takes 30 °C and the page's leave in one task: the page
  // is gone before it paints a frame.
  await run.frame.evaluate(async () => {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter' }));
    // In the task after the key's, as the browser's leave would come.
    await new Promise((next) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = next;
      channel.port2.postMessage(0);
    });
    window.dispatchEvent(new PageTransitionEvent('pagehide'));
  });
  await waitFor(run.page, () => window.finishes.length === 1);
  const cmi = await run.page.evaluate(() => window.finishes[0]);
  assert.deepEqual(committedInteractions(cmi), firstRunToTable.slice(0, 3));
  assert.deepEqual(run.errors, []);
  await run.close();
});

test('the runtime is found two frames up, through the opener and the top window\'s opener', async () => {
  for (const launch of ['frame=/frame.html', 'window', 'player']) {
    const context = await browser.newContext({ viewport: { width: 1300, height: 1100 } });
    const host = await context.newPage();
    await host.goto(`${base}/host.html?runtime=scorm-again&${launch === 'frame=/frame.html' ? launch : 'window'}`);
    let frame;
    let keys;
    if (launch === 'frame=/frame.html') {
      await waitFor(host, () => {
        const inner = document.getElementById('course').contentWindow.frames[0];
        return inner !== undefined && inner.location.pathname === '/bandgap.html';
      });
      frame = host.frames().find((f) => f.url().endsWith('/bandgap.html'));
      keys = host;
    } else {
      const [opened] = await Promise.all([context.waitForEvent('page'), host.evaluate((path) => {
        window.open(path, 'course');
      }, launch === 'window' ? '/bandgap.html' : '/player.html')]);
      await opened.waitForLoadState();
      await waitFor(opened, () => location.pathname !== '/player.html' || (window.frames[0] &&
        window.frames[0].location.pathname === '/bandgap.html'));
      frame = opened.frames().find((f) => f.url().endsWith('/bandgap.html'));
      keys = opened;
    }
    await waitForRow(frame, 2, kCurrentPrompt);
    await frame.locator('#canvas').click();
    await typeLine(keys, '5');
    await waitForRow(frame, 1, kTemperaturePrompt);
    await waitFor(host, () => window.sets.some(([e, v]) => e === 'cmi.interactions.0.id' && v === 'r1_I_mA'));
    await context.close();
  }
  // In a frame without any API: nothing is sent, and the line says so.
  const alone = await openExercise('runtime=none');
  assert.match(await alone.frame.locator('#course-status').textContent(),
    /^Страница открыта во фрейме, но курс не найден/);
  await alone.close();
});

test('in a platform\'s frame of 714 x 666 and 1302 x 450: every screen whole in view; where it is small, a window of its own', async () => {
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  // The canvas and the buttons inside the frame's viewport, nothing to
  // scroll, the page's heading left to the platform.
  const inView = (frame) => frame.evaluate(() => {
    const inside = (box) => box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight &&
      box.right <= innerWidth;
    const root = document.scrollingElement;
    return inside(document.getElementById('canvas').getBoundingClientRect()) &&
      inside(document.getElementById('actions').getBoundingClientRect()) &&
      root.scrollHeight <= innerHeight && root.scrollWidth <= innerWidth &&
      getComputedStyle(document.getElementById('about')).display === 'none';
  });
  for (const [size, small] of [['714x666', false], ['1302x450', true]]) {
    const run = await openExercise(`runtime=scorm-again&size=${size}`, context);
    const offered = () => run.frame.locator('#course-window').isVisible();
    await road(run.page, run.frame, 5, {
      at: async (step) => {
        assert.ok(await inView(run.frame), `${size}: ${step}`);
        assert.equal(await offered(), small, `${size}: ${step}`);
        const fit = await run.frame.evaluate(() => window.bandgapTest.fit);
        if (!small) assert.ok(fit.devicePerPcPixel >= 1, `${size}: ${step}: ${fit.devicePerPcPixel}`);
        if (step === 'plot' && !small) {
          // The copy waits behind its button: the screen keeps the frame.
          assert.equal(await run.frame.locator('#plot-copy').isVisible(), false, size);
          assert.equal(await run.frame.locator('#copy-toggle').isVisible(), true, size);
        }
      },
    });
    if (!small) {
      await run.close();
      continue;
    }
    // The exercise in a window of its own: the launch goes on there, on the
    // same API, and ends when it is closed.
    const [opened] = await Promise.all([context.waitForEvent('page'),
      run.frame.locator('#course-window button').click()]);
    await waitForRow(opened, 2, kCurrentPrompt);
    assert.match(await run.frame.locator('#course-status').textContent(),
      /^Работа продолжается в отдельном окне/);
    assert.equal(await offered(), false);
    const reported = await run.page.evaluate(() => window.sets.filter(([e]) => e.endsWith('.id')).length);
    await opened.locator('#canvas').click();
    await typeLine(opened, '7');
    await waitForRow(opened, 1, kTemperaturePrompt);
    await waitFor(run.page, (n) => window.sets.some(([e, v]) => e === `cmi.interactions.${n}.id` &&
      v === 's2_r1_I_mA'), reported);
    assert.equal(await run.page.evaluate(() => window.initializes), 1);
    await opened.close({ runBeforeUnload: true });
    await waitFor(run.page, () => window.finishes.length === 1);
    assert.deepEqual(run.errors, []);
    await run.close();
  }
  await context.close();
});
