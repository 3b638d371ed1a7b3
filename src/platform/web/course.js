// The page inside a course platform that offers the SCORM 1.2 run-time
// API: every value the lab record takes is reported as an interaction, the
// tables of the runs go into the suspend data, the lesson is "completed"
// with a score of 100 once Eg is shown. Without the API this file does
// nothing, but for a line under the screen when the page is in a frame.
// Nothing the platform does may disturb the exercise: the first call it
// refuses (answers "false", sets an error code or throws) ends the
// reporting and one line under the screen says so, and no call of the
// platform is made while a key is handled: values go to it after the
// screen is painted, and are committed when the student pauses, at a
// run's end and at the launch's end.
//
// The values come from the record itself (the lines of its run-NNN.csv,
// as record_events.js sends them), so the course sees exactly what the
// student's downloaded record holds.
//
// Sections: the search for the API; the platform's calls; the launch's
// start; the record's lines as values; sending and committing; the
// launch's end; the page in the platform's frame; a window of its own;
// a second window of the same attempt.
(function () {
  // The usual bound on the search through the window's parents.
  const kParentSteps = 10;
  // The limits of the strictest platforms, not only of the one at hand.
  const kSuspendDataLimit = 4096;
  // The student has paused typing: what was set is committed.
  const kPauseMs = 1000;
  // How long a window of the same attempt may take to answer that it is
  // there: windows of one browser answer within a few milliseconds.
  const kAnswerMs = 300;

  const status = document.getElementById('course-status');
  let studentName = '';
  let handOver = null;
  // Lets a window of its own take the attempt over (claimAttempt below).
  let releaseAttempt = function () {};
  // For a window of its own opened from this page: the launch handed over
  // (null when there is none to hand).
  Module['bandgapCourse'] = {
    handOver: function () { return handOver ? handOver() : null; },
  };

  function say(text) {
    status.textContent = text;
    status.hidden = false;
  }

  // ---- The search for the API, as the standard's: the window and its
  // parents, then the window that opened it (a window of its own opened
  // from the course's frame) and the top window's opener (the player's
  // window a platform opened), each with its parents. A window of another
  // origin cannot be read: the search from there ends.
  function searchFrom(start) {
    try {
      let win = start;
      for (let steps = 0; win && steps <= kParentSteps; ++steps) {
        if (win.API) return win.API;
        if (!win.parent || win.parent === win) break;
        win = win.parent;
      }
    } catch (e) {
      // another origin
    }
    return null;
  }
  function topOpener() {
    try {
      return window.top.opener;
    } catch (e) {
      return null;
    }
  }
  const inFrame = window.top !== window;
  const api = searchFrom(window) || searchFrom(window.opener) || searchFrom(topOpener());
  if (!api) {
    if (inFrame) {
      say(bandgapWords.get('courseNotFound'));
    }
    return;
  }
  if (inFrame) document.body.classList.add('in-course');

  let broken = false;
  // Reporting has ended: the launch finished, or it is not reported at all
  // (review, a second window, handed over to a window of its own).
  let finished = false;
  function giveUp() {
    if (broken) return;
    broken = true;
    say(bandgapWords.get('courseNotSent'));
  }

  // ---- The platform's calls. One call of the API; null once the platform
  // refused this or an earlier call. Setting, committing and finishing must
  // answer "true", and no call may leave an error code.
  function call(name, args, mustBeTrue) {
    if (broken) return null;
    try {
      const answer = String(api[name].apply(api, args));
      const code = String(api.LMSGetLastError());
      if ((mustBeTrue && answer !== 'true') || (code !== '0' && code !== '')) {
        giveUp();
        return null;
      }
      return answer;
    } catch (e) {
      giveUp();
      return null;
    }
  }
  const get = (element) => call('LMSGetValue', [element], false);
  const set = (element, value) => call('LMSSetValue', [element, value], true) !== null;
  const commit = () => call('LMSCommit', [''], true) !== null;

  const two = (n) => String(n).padStart(2, '0');
  // CMITime: the local time of day.
  function clock() {
    const now = new Date();
    return two(now.getHours()) + ':' + two(now.getMinutes()) + ':' + two(now.getSeconds());
  }
  // CMITimespan: HHHH:MM:SS, at most four digits of hours.
  function timespan(milliseconds) {
    const seconds = Math.min(Math.floor(milliseconds / 1000), 9999 * 3600 + 3599);
    return two(Math.floor(seconds / 3600)) + ':' + two(Math.floor(seconds / 60) % 60) +
      ':' + two(seconds % 60);
  }
  // A decimal as short as it goes: 25.000000 -> 25, 0.003300 -> 0.0033.
  function compact(value) {
    return value.includes('.') ? value.replace(/0+$/, '').replace(/\.$/, '') : value;
  }
  const isDone = (lesson) => lesson === 'completed' || lesson === 'passed';

  // ---- The launch's start: what the platform knows of the attempt. Some
  // runtimes answer "" for what they could not read (the status, the
  // count of interactions): a value is never lowered on such an answer,
  // and the suspend data, which every runtime keeps, holds the count of
  // interactions written too (its line "i:N").
  let launch = 1;
  let startMs = Date.now();
  let lessonStatus = '';
  let next = 0;
  let earlierRuns = [];
  let suspendData = '';
  let studentId = '';
  // The elements and values waiting to be set, in order.
  let pending = [];
  let handedOver = null;
  try {
    handedOver = window.opener && window.opener !== window &&
      window.opener.Module && window.opener.Module['bandgapCourse'] &&
      window.opener.Module['bandgapCourse'].handOver();
  } catch (e) {
    // an opener of another origin: no hand-over
  }
  if (handedOver) {
    // The launch goes on here, from the frame that opened this window: the
    // platform's session is the same, its runs carry the next launch's
    // number once the frame reported any.
    launch = handedOver.launch;
    startMs = handedOver.startMs;
    lessonStatus = handedOver.lessonStatus;
    next = handedOver.next;
    earlierRuns = handedOver.earlierRuns;
    suspendData = handedOver.suspendData;
    studentName = handedOver.studentName;
    studentId = handedOver.studentId;
    bandgapSetStudentName(studentName);
  } else {
    if (call('LMSInitialize', [''], true) === null) return;
    const mode = get('cmi.core.lesson_mode');
    studentName = get('cmi.core.student_name') || '';
    studentId = get('cmi.core.student_id') || '';
    // The platform's name for the student, on the page to hand in.
    bandgapSetStudentName(studentName);
    if (mode === 'review' || mode === 'browse') {
      // A look back at the attempt: it stays as it was.
      finished = true;
      say(bandgapWords.get('courseReview'));
      bandgapEvents.on('ended', function () { setTimeout(endQuietly, 0); });
      addEventListener('pagehide', endQuietly);
      return;
    }
    lessonStatus = get('cmi.core.lesson_status') || '';
    const entry = get('cmi.core.entry') || '';
    const count = Number(get('cmi.interactions._count')) || 0;
    suspendData = get('cmi.suspend_data') || '';
    if (broken) return;
    let written = 0;
    for (const line of suspendData.split('\n')) {
      const m = /^(?:s(\d+)_)?r\d+:/.exec(line);
      if (m) {
        // An attempt continued in a later launch already has runs
        // numbered from 1: this launch's ids and rows carry its number,
        // s2_r1_I_mA.
        launch = Math.max(launch, Number(m[1] || 1) + 1);
        earlierRuns.push(line);
      } else if (/^i:\d+$/.test(line)) {
        written = Number(line.slice(2));
      }
    }
    next = Math.max(count, written);
    if (lessonStatus === 'not attempted' || (lessonStatus === '' && entry === 'ab-initio')) {
      lessonStatus = 'incomplete';
      pending.push(['cmi.core.lesson_status', 'incomplete']);
    }
  }
  const prefix = launch > 1 ? 's' + launch + '_' : '';

  function endQuietly() {
    if (broken) return;
    broken = true;
    try {
      api.LMSFinish('');
    } catch (e) {
      // nothing more to say
    }
  }

  // ---- The record's lines as values. The runs of this launch by the
  // record's number: the temperature of each reading, the table's rows.
  const runs = new Map();
  // The same runs in the order they came, [number, run].
  const runOrder = [];
  // A run reached Eg since the last commit.
  let runEnded = false;
  // This launch has reported its score.
  let scored = false;

  function interaction(id, value) {
    const base = 'cmi.interactions.' + next + '.';
    pending.push([base + 'id', id], [base + 'type', 'numeric'],
      [base + 'student_response', value], [base + 'result', 'neutral'],
      [base + 'time', clock()]);
    ++next;
  }

  // Reading k's id names its temperature as typed: r1_U_t25.
  const kPointIds = { ln1: 'ln1', '1/T1': 'invT1_perK', ln2: 'ln2', '1/T2': 'invT2_perK' };
  function takeLine(line) {
    if (!runs.has(line.run)) {
      const fresh = { temperatures: {}, rows: [] };
      runs.set(line.run, fresh);
      runOrder.push([line.run, fresh]);
    }
    const run = runs.get(line.run);
    const label = prefix + 'r' + line.run;
    const section = line.section;
    const quantity = line.quantity;
    if (section === 'run' && quantity === 'I') {
      interaction(label + '_I_mA', line.value);
    } else if (section === 'reading' && quantity === 't') {
      run.temperatures[line.n] = line.value;
    } else if (section === 'reading' && quantity === 'U') {
      interaction(label + '_U_t' + compact(run.temperatures[line.n] || line.n), line.value);
    } else if (section === 'dimensions') {
      interaction(label + '_' + quantity + '_mm', line.value);
    } else if (section === 'table') {
      const row = Number(line.n) - 1;
      run.rows[row] = (run.rows[row] ? run.rows[row] + ',' : '') + compact(line.value);
    } else if (section === 'points' && kPointIds[quantity]) {
      interaction(label + '_' + kPointIds[quantity], line.value);
    } else if (section === 'result' && quantity === 'Eg') {
      interaction(label + '_Eg_eV', line.value);
      runEnded = true;
      if (scored) return;
      // Completing the exercise is full marks under a platform's default
      // grading; the attempt is no longer left suspended.
      scored = true;
      pending.push(['cmi.core.score.min', '0'], ['cmi.core.score.max', '100'],
        ['cmi.core.score.raw', '100']);
      if (!isDone(lessonStatus)) {
        lessonStatus = 'completed';
        pending.push(['cmi.core.lesson_status', 'completed']);
      }
      pending.push(['cmi.core.exit', '']);
    }
  }

  // The suspend data: the count of interactions written, then the runs'
  // tables, one run a line (r1:t,G,T,1/T,lnG;...), the latest whole runs
  // that fit: taken from the newest back, so that a send looks at no more
  // runs than the limit holds, however many the launch has.
  function tables() {
    const count = 'i:' + next;
    const kept = [];
    let length = count.length;
    for (let i = earlierRuns.length + runOrder.length - 1; i >= 0; --i) {
      let line = earlierRuns[i];
      if (i >= earlierRuns.length) {
        const [number, run] = runOrder[i - earlierRuns.length];
        line = prefix + 'r' + number + ':' + run.rows.join(';');
      }
      if (length + 1 + line.length > kSuspendDataLimit) break;
      length += 1 + line.length;
      kept.push(line);
    }
    return [count].concat(kept.reverse()).join('\n');
  }

  // ---- Sending and committing, never inside a key's task.
  let sendScheduled = false;
  let commitTimer = 0;
  let uncommitted = false;

  // Sets what waits; commits at once at a run's end or `now`.
  function send(now) {
    sendScheduled = false;
    if (broken || finished) return;
    const values = pending;
    pending = [];
    for (let i = 0; i < values.length && !broken; ++i) {
      if (set(values[i][0], values[i][1])) uncommitted = true;
    }
    const data = tables();
    if (data !== suspendData && set('cmi.suspend_data', data)) {
      suspendData = data;
      uncommitted = true;
    }
    if (runEnded || now) {
      runEnded = false;
      commitNow();
    } else if (uncommitted) {
      waitForPause();
    }
  }
  function commitNow() {
    clearTimeout(commitTimer);
    commitTimer = 0;
    if (broken || !uncommitted) return;
    uncommitted = false;
    commit();
  }
  function waitForPause() {
    clearTimeout(commitTimer);
    commitTimer = setTimeout(guarded(commitNow), kPauseMs);
  }
  // After the frame that shows the step is painted, in a task of its own.
  function afterFrame(step) { bandgapAfterFrame(guarded(step)); }
  function scheduleSend() {
    if (sendScheduled || finished) return;
    sendScheduled = true;
    afterFrame(function () { send(false); });
  }
  // Typing goes on: the commit waits for the next pause.
  for (const type of ['keydown', 'input', 'pointerdown']) {
    addEventListener(type, function () { if (commitTimer !== 0) waitForPause(); }, true);
  }

  // ---- The launch's end: the program ended or the page is left.
  function finish() {
    if (broken || finished) return;
    send(false);
    finished = true;
    set('cmi.core.session_time', timespan(Date.now() - startMs));
    uncommitted = true;
    commitNow();
    call('LMSFinish', [''], true);
  }

  // Whatever goes wrong here stays here: the exercise goes on.
  function guarded(step) {
    return function () {
      try {
        step.apply(null, arguments);
      } catch (e) {
        giveUp();
      }
    };
  }

  function start() {
    if (!handedOver) {
      // Left at any moment before a run reaches Eg, the attempt is
      // suspended and continued at the next launch: said at once, so
      // that nothing needed at the end waits for the page's last moments.
      pending.push(['cmi.core.exit', isDone(lessonStatus) ? '' : 'suspend']);
      send(true);
    }
    claimed = true;
    early.forEach(takeLine);
    if (early.length > 0) scheduleSend();
    bandgapEvents.on('started', function () {
      if (finished && !broken && handOver === null) {
        say(bandgapWords.get('courseSessionNotSent'));
      }
    });
    bandgapEvents.on('ended', function () { afterFrame(finish); });
    addEventListener('pagehide', guarded(finish));
    offerWindow();
  }
  // The lines that come while the attempt is claimed wait for it.
  let claimed = false;
  const early = [];
  bandgapEvents.on('record-line', guarded(function (line) {
    if (finished || broken) return;
    if (!claimed) {
      early.push(line);
      return;
    }
    takeLine(line);
    scheduleSend();
  }));
  claimAttempt(guarded(start));

  // ---- The page in the platform's frame: the whole frame is the
  // exercise's (shell.html's styles for body.in-course). Where the frame
  // is too small for one device pixel per PC pixel, a line says so with a
  // button that opens the exercise in a window of its own.
  function offerWindow() {
    if (!inFrame || handedOver) return;
    const room = document.getElementById('screen');
    const offer = document.createElement('span');
    offer.id = 'course-window';
    offer.hidden = true;
    offer.textContent = bandgapWords.get('courseSmall') + ' ';
    const open = document.createElement('button');
    open.textContent = bandgapWords.get('courseOpenWindow');
    offer.appendChild(open);
    document.getElementById('actions').appendChild(offer);
    function check() {
      if (finished || broken) {
        offer.hidden = true;
        return;
      }
      const fit = bandgapSharpFit(room.getBoundingClientRect(), window.devicePixelRatio || 1, 0.5);
      // Shown, the line takes room of its own: it goes only once the room
      // with it is enough.
      offer.hidden = fit.devicePerPcPixel >= 1;
    }
    bandgapWatchRoom(room, check);
    check();
    open.addEventListener('click', guarded(function () {
      handOver = handOverLaunch;
      const opened = window.open(location.href, 'bandgap-course',
        'popup,width=' + screen.availWidth + ',height=' + screen.availHeight);
      if (!opened) {
        handOver = null;
        say(bandgapWords.get('coursePopupBlocked'));
      }
    }));
  }

  // ---- A window of its own. The launch goes on in the window this page
  // opened: what waits is sent, and this page reports no more.
  function handOverLaunch() {
    if (finished || broken) return null;
    send(true);
    if (broken) return null;
    finished = true;
    clearTimeout(commitTimer);
    releaseAttempt();
    say(bandgapWords.get('courseOwnWindow'));
    document.getElementById('course-window').hidden = true;
    return {
      launch: runs.size > 0 ? launch + 1 : launch,
      startMs: startMs,
      lessonStatus: lessonStatus,
      next: next,
      earlierRuns: tables().split('\n').slice(1),
      suspendData: suspendData,
      studentName: studentName,
      studentId: studentId,
    };
  }

  // ---- A second window of the same attempt (the course opened twice in
  // one browser) would write over the first one's values: the window that
  // holds the attempt reports, a second one says so and reports nothing.
  // The attempt is held by a lock of the browser's; where it has none (a
  // page not served over https), by the first window's answer to the
  // others' question on a channel of the same name.
  function secondWindow() {
    finished = true;
    say(bandgapWords.get('courseSecondWindow'));
  }
  function claimAttempt(then) {
    const name = 'bandgap-course ' + location.pathname + ' ' + studentId;
    if (navigator.locks) {
      navigator.locks.request(name, { ifAvailable: !handedOver }, function (lock) {
        if (lock === null) {
          secondWindow();
          return undefined;
        }
        then();
        // Held while the page lives, or until a window of its own takes over.
        return new Promise(function (release) { releaseAttempt = release; });
      });
    } else if (typeof BroadcastChannel === 'function') {
      const channel = new BroadcastChannel(name);
      let holding = false;
      let answered = false;
      channel.onmessage = function (e) {
        if (e.data === 'who holds it?' && holding) channel.postMessage('held');
        else if (e.data === 'held') answered = true;
      };
      releaseAttempt = function () { holding = false; };
      channel.postMessage('who holds it?');
      setTimeout(function () {
        if (answered) {
          secondWindow();
          channel.close();
          return;
        }
        holding = true;
        then();
      }, kAnswerMs);
    } else {
      then();
    }
  }
})();
