// The screen for assistive technology: the 80 x 25 text screen as one
// element a row, a polite live region that reads the rows that changed, the
// plot as a labelled image with its points as a table, and Eg as text once
// the run has it, from the page's events (page_events.js): each new screen,
// the record's lines (record_events.js) and the end of a session. Nothing
// here changes what the program shows or is given. In order: the rows'
// elements; the newest run from the record's lines; the live region's
// messages; the plot and the text screen; keeping in step with the canvas;
// what was typed and the focus ring; the events.
(function () {
  const ROWS = 25;
  // Changes that follow each other this closely are read out as one: a key
  // that redraws several rows, or a word typed quickly, is one message.
  const QUIET_MS = 250;
  // ... but typing that never pauses is still heard now and then.
  const LONGEST_WAIT_MS = 1500;

  const canvas = document.getElementById('canvas');
  const textRows = document.getElementById('screen-text');
  const plot = document.getElementById('a11y-plot');
  const plotTexts = document.getElementById('a11y-plot-texts');
  const points = document.querySelector('#plot-points tbody');
  const pointsRegion = document.getElementById('a11y-points');
  const endingHow = document.getElementById('ending-how');
  const result = document.getElementById('a11y-result');
  const live = document.getElementById('live');
  const typing = document.getElementById('typing');

  const rowElements = [];
  for (let r = 0; r < ROWS; ++r) {
    const row = document.createElement('div');
    textRows.appendChild(row);
    rowElements.push(row);
  }

  let mirrored = new Array(ROWS).fill('');
  // The rows as the live region last read them; blank after the plot, so
  // that the text screen after it is read as new.
  let announced = new Array(ROWS).fill('');
  let graphics = null;
  let syncPending = false;  // a change of the screen waits to be read
  let announceTimer = 0;
  let firstPendingAt = 0;
  let pendingExtra = [];
  let pendingGuided = [];
  // The characters typed since the last message.
  let typed = '';
  // The guide's words at the program's last wait (guide.js shows them), as
  // last read out, and whether a wait came and the screen changed since
  // the last message: a key that changes nothing is answered by the guide.
  let guide = '';
  let guideAnnounced = '';
  let waited = false;
  let screenChanged = false;
  // An Esc since the last message: where it emptied a typed line, which is
  // not read out, the guide answers it.
  let escPressed = false;
  // The phases in which the points are read off the plot and typed.
  const kPointPhases = ['plot', 'evaluation-question', 'point', 'point-confirmation', 'result'];

  function text(pointer) { return UTF8ToString(pointer); }

  // The rows as last read, and their counts of changes (a key changes one
  // or two rows of 25).
  let rowsRead = new Array(ROWS).fill('');
  const revisionsRead = new Array(ROWS).fill(-1);
  function readRows() {
    const rows = rowsRead.slice();
    for (let r = 1; r <= ROWS; ++r) {
      const revision = Module['_bandgap_row_revision'](r);
      if (revision === revisionsRead[r - 1]) continue;
      revisionsRead[r - 1] = revision;
      rows[r - 1] = text(Module['_bandgap_row'](r));
    }
    rowsRead = rows;
    return rows;
  }

  // The newest run as its record's lines give it (record_events.js): the
  // table's points by row, [n, 1/T, lnG], and Eg once computed.
  let newest = { run: null, byRow: new Map(), eg: null };
  bandgapEvents.on('record-line', function (line) {
    if (line.run !== newest.run) newest = { run: line.run, byRow: new Map(), eg: null };
    if (line.section === 'table' && (line.quantity === '1/T' || line.quantity === 'lnG')) {
      if (!newest.byRow.has(line.n)) newest.byRow.set(line.n, {});
      newest.byRow.get(line.n)[line.quantity] = line.value;
    } else if (line.section === 'result' && line.quantity === 'Eg') {
      newest.eg = line.value;
      // The record is written after the frame that shows Eg, and so may
      // come after the screen was read.
      showResult();
    }
  });

  function newestRun() {
    const rows = [];
    newest.byRow.forEach(function (values, n) {
      if (values['1/T'] !== undefined && values.lnG !== undefined) {
        rows.push([n, values['1/T'], values.lnG]);
      }
    });
    return { points: rows, eg: newest.eg };
  }

  // Each line an element; `guided` lines after them, marked as the
  // guide's.
  function say(lines, guided) {
    live.replaceChildren();
    function add(line, cls) {
      const element = document.createElement('div');
      element.textContent = line;
      if (cls) element.className = cls;
      live.appendChild(element);
    }
    for (const line of lines) add(line, '');
    for (const line of guided) add(line, 'live-guide');
  }

  // The rows that differ from what was last read out, and anything else
  // waiting, in one message.
  function announce() {
    clearTimeout(announceTimer);
    announceTimer = 0;
    firstPendingAt = 0;
    const lines = [];
    if (!graphics) {
      const changed = [];
      for (let r = 0; r < ROWS; ++r) {
        if (mirrored[r] !== announced[r]) changed.push(r);
      }
      // The echo of what was just typed is not read again: the screen
      // reader has spoken the keys already.
      const echo = changed.length === 1 && isEcho(announced[changed[0]], mirrored[changed[0]]);
      for (const r of changed) {
        if (!echo && mirrored[r].trim() !== '') lines.push(mirrored[r]);
      }
      announced = mirrored.slice();
    }
    typed = '';
    const all = lines.concat(pendingExtra);
    pendingExtra = [];
    const guided = pendingGuided;
    pendingGuided = [];
    const unanswered = all.length === 0 && guided.length === 0;
    if (bandgapGuide.on() && guide !== '' && (guide !== guideAnnounced ||
        (waited && (!screenChanged || (escPressed && unanswered))))) {
      guided.unshift(guide);
    }
    guideAnnounced = guide;
    waited = false;
    screenChanged = false;
    escPressed = false;
    if (all.length > 0 || guided.length > 0) say(all, guided);
  }

  function isEcho(before, now) {
    return now.length > before.length && now.startsWith(before) &&
      typed.endsWith(now.slice(before.length));
  }

  function scheduleAnnouncement() {
    const now = performance.now();
    if (firstPendingAt === 0) firstPendingAt = now;
    clearTimeout(announceTimer);
    const wait = Math.max(0, Math.min(QUIET_MS, firstPendingAt + LONGEST_WAIT_MS - now));
    announceTimer = setTimeout(announce, wait);
  }

  function showPlot() {
    const run = newestRun();
    points.replaceChildren();
    for (const row of run.points) {
      const tr = document.createElement('tr');
      for (const value of row) {
        const td = document.createElement('td');
        td.textContent = value;
        tr.appendChild(td);
      }
      points.appendChild(tr);
    }
    const labels = { x: [], y: [], '-': [] };
    for (const line of text(Module['_bandgap_surface_texts']()).split('\n')) {
      if (line !== '') labels[line[0]].push(line.slice(1));
    }
    const label = bandgapWords.get('plotLabel', { n: run.points.length });
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', label);
    canvas.setAttribute('aria-describedby', 'a11y-plot-texts');
    canvas.removeAttribute('aria-hidden');
    plotTexts.textContent = bandgapWords.get('plotTexts', {
      label: label, y: labels.y.join(', '), x: labels.x.join(', '), texts: labels['-'].join('; '),
    });
    plot.hidden = false;
    pointsRegion.hidden = false;
    textRows.hidden = true;
    // What to do now is written only on the plot.
    pendingExtra.push(label + '.', labels['-'].join('; '));
    announced = new Array(ROWS).fill('');
  }

  function showText() {
    canvas.removeAttribute('role');
    canvas.removeAttribute('aria-label');
    canvas.removeAttribute('aria-describedby');
    canvas.setAttribute('aria-hidden', 'true');
    plot.hidden = true;
    textRows.hidden = false;
  }

  function showResult() {
    const eg = newestRun().eg;
    const words = eg === null ? '' : bandgapWords.get('result', { eg: eg });
    bandgapDom.setText(result, words);
    bandgapDom.setHidden(result, eg === null);
  }

  // Brings the page's text in step with what the canvas shows.
  function sync() {
    syncPending = false;
    if (!Module['calledRun']) return;
    const nowGraphics = Module['_bandgap_graphics']() !== 0;
    let changed = false;
    if (nowGraphics !== graphics) {
      graphics = nowGraphics;
      if (graphics) showPlot();
      else showText();
      changed = true;
    }
    if (!graphics) {
      const rows = readRows();
      for (let r = 0; r < ROWS; ++r) {
        if (rows[r] !== mirrored[r]) {
          bandgapDom.setText(rowElements[r], rows[r]);
          changed = true;
        }
      }
      mirrored = rows;
    }
    if (changed) {
      screenChanged = true;
      showResult();
      scheduleAnnouncement();
    }
  }

  // What is typed, to tell its echo (at most a row of it).
  function addTyped(characters) { typed = (typed + characters).slice(-80); }
  addEventListener('keydown', function (e) {
    if (e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) addTyped(e.key);
    if (e.key === 'Escape') escPressed = true;
  }, true);
  typing.addEventListener('input', function (e) {
    if (e.data && !e.isComposing) addTyped(e.data);
  });

  // The focus ring goes round the canvas while its hidden input has the
  // focus, when the keyboard put it there (as :focus-visible does for the
  // buttons).
  let byKeyboard = false;
  addEventListener('keydown', function (e) {
    if (e.key === 'Tab') byKeyboard = true;
  }, true);
  addEventListener('pointerdown', function () { byKeyboard = false; }, true);
  typing.addEventListener('focus', function () {
    canvas.classList.toggle('a11y-focus', byKeyboard);
  });
  typing.addEventListener('blur', function () { canvas.classList.remove('a11y-focus'); });

  // The canvas was drawn: the screen is read once the program waits again,
  // not from inside its drawing, and after the frame that shows it, which
  // then lays out none of this text (the next frame does).
  bandgapEvents.on('screen', function () {
    if (syncPending) return;
    syncPending = true;
    bandgapAfterFrame(function () {
      if (syncPending) sync();
    });
  });
  // Where the program stands, after each key: the guide's words, and the
  // points table kept reachable while the points are read off the plot.
  bandgapEvents.on('state', function (now) {
    guide = [now.refusal, now.step].filter((t) => t !== '').join(' ');
    if (!kPointPhases.includes(now.phase)) bandgapDom.setHidden(pointsRegion, true);
  });
  // Every wait, after each key: a key that changed nothing is answered.
  bandgapEvents.on('waiting', function () {
    waited = true;
    scheduleAnnouncement();
  });
  bandgapEvents.on('started', function () { pointsRegion.hidden = true; });
  // The end line, read after the last screen's rows, and how to go on.
  function ended(words) {
    setTimeout(function () {
      sync();
      pendingExtra.push(words);
      pendingGuided.push(endingHow.textContent);
      guide = '';
      announce();
    }, 0);
  }
  bandgapEvents.on('ended', function (code, words) { ended(words); });
  // The screen's text is in the language its session started in; the
  // page's own words about it follow the page.
  function speakTheSessions() {
    const language = bandgapWords.language();
    textRows.lang = language;
    for (const row of rowElements) row.lang = language;
    live.lang = language;
  }
  speakTheSessions();
  bandgapEvents.on('started', speakTheSessions);
  bandgapEvents.on('language', showResult);
  bandgapEvents.on('failed', ended);
  Module['bandgapA11y'] = {
    // Whether a change of the screen waits to be read out (for the page's
    // test hook).
    pending: function () { return syncPending || announceTimer !== 0; },
  };
  showText();
})();
