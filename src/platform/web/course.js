// The page inside a course platform that offers the SCORM 1.2 run-time
// API: every value the lab record takes is reported as an interaction, the
// tables of the runs go into the suspend data, the lesson is "completed"
// once Eg is shown. Without the API this file does nothing at all. Nothing
// the platform does may disturb the exercise: the first call it refuses
// (answers "false", sets an error code or throws) ends the reporting and
// one line under the screen says so.
//
// The values come from the record itself (its run-NNN.csv, read after each
// step through bandgap_record_name/bandgap_record_text), so the course sees
// exactly what the student's downloaded record holds, on the page's events
// (page_events.js): 'record' before each wait, 'started' and 'ended' for
// the program's sessions.
(function () {
  // The usual bound on the search through the window's parents.
  const kParentSteps = 10;
  // The limits of the strictest platforms, not only of the one at hand.
  const kSuspendDataLimit = 4096;

  // The window's own API or the nearest parent's, then the opener's. A
  // window of another origin cannot be read: the search from there ends.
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
  function findApi() {
    return searchFrom(window) || (window.opener ? searchFrom(window.opener) : null);
  }

  const api = findApi();
  if (!api) return;

  const status = document.getElementById('course-status');
  const startMs = Date.now();
  let broken = false;
  let finished = false;

  function say(text) {
    status.textContent = text;
    status.hidden = false;
  }
  function giveUp() {
    if (broken) return;
    broken = true;
    say('Результаты не удалось передать в курс. ' +
      'The results could not be sent to the course.');
  }

  // One call of the API; null once the platform refused this or an earlier
  // call. Setting, committing and finishing must answer "true", and no
  // call may leave an error code.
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

  if (call('LMSInitialize', [''], true) === null) return;
  let lessonStatus = get('cmi.core.lesson_status');
  let next = Number(get('cmi.interactions._count')) || 0;
  const earlier = get('cmi.suspend_data') || '';
  if (broken) return;
  // The platform's name for the student, on the page to hand in.
  bandgapSetStudentName(get('cmi.core.student_name') || '');
  // An attempt continued in a later launch already has runs numbered from
  // 1: this launch's ids and rows carry its number, s2_r1_I_mA.
  let launch = 1;
  for (const line of earlier.split('\n')) {
    const m = /^(?:s(\d+)_)?r\d+:/.exec(line);
    if (m) launch = Math.max(launch, Number(m[1] || 1) + 1);
  }
  const earlierRuns = earlier === '' ? [] : earlier.split('\n');
  const prefix = launch > 1 ? 's' + launch + '_' : '';
  if (lessonStatus === '' || lessonStatus === 'not attempted') {
    if (set('cmi.core.lesson_status', 'incomplete')) lessonStatus = 'incomplete';
    commit();
  }

  // The runs of this launch by the record's number: how many of the CSV's
  // lines were reported, the temperature of each reading, the table.
  const runs = new Map();
  let seenWrites = -1;
  let suspendData = earlier;

  function interaction(id, value) {
    const base = 'cmi.interactions.' + next + '.';
    const sent = set(base + 'id', id) && set(base + 'type', 'numeric') &&
      set(base + 'student_response', value) && set(base + 'result', 'neutral') &&
      set(base + 'time', clock());
    if (sent) ++next;
  }

  // Reading k's id names its temperature as typed: r1_U_t25.
  const kPointIds = { ln1: 'ln1', '1/T1': 'invT1_perK', ln2: 'ln2', '1/T2': 'invT2_perK' };
  function reportLine(label, run, line) {
    const [section, k, quantity, value] = line.split(',');
    if (section === 'run' && quantity === 'I') {
      interaction(label + '_I_mA', value);
    } else if (section === 'reading' && quantity === 't') {
      run.temperatures[k] = value;
    } else if (section === 'reading' && quantity === 'U') {
      interaction(label + '_U_t' + compact(run.temperatures[k] || k), value);
    } else if (section === 'dimensions') {
      interaction(label + '_' + quantity + '_mm', value);
    } else if (section === 'table') {
      const row = Number(k) - 1;
      run.rows[row] = (run.rows[row] ? run.rows[row] + ',' : '') + compact(value);
    } else if (section === 'points' && kPointIds[quantity]) {
      interaction(label + '_' + kPointIds[quantity], value);
    } else if (section === 'result' && quantity === 'Eg') {
      interaction(label + '_Eg_eV', value);
      if (lessonStatus !== 'completed' && lessonStatus !== 'passed' &&
          set('cmi.core.lesson_status', 'completed')) {
        lessonStatus = 'completed';
      }
    }
  }

  // The runs' tables, one run a line (r1:t,G,T,1/T,lnG;...), the latest
  // whole runs that fit.
  function tables() {
    const lines = earlierRuns.slice();
    // (No destructuring in for-of: the build's minifier drops it.)
    runs.forEach((run, number) => lines.push(prefix + 'r' + number + ':' + run.rows.join(';')));
    let text = lines.join('\n');
    while (text.length > kSuspendDataLimit && lines.length > 0) {
      lines.shift();
      text = lines.join('\n');
    }
    return text;
  }

  function report(files, writes) {
    if (broken || finished || writes === seenWrites) return;
    seenWrites = writes;
    for (let i = 0; i < files && !broken; ++i) {
      const m = /^run-(\d+)\.csv$/.exec(UTF8ToString(Module['_bandgap_record_name'](i)));
      if (!m) continue;
      const number = Number(m[1]);
      if (!runs.has(number)) runs.set(number, { lines: 1, temperatures: {}, rows: [] });
      const run = runs.get(number);
      const lines = UTF8ToString(Module['_bandgap_record_text'](i)).split('\n');
      // The last element is what follows the final newline: nothing.
      for (; run.lines < lines.length - 1 && !broken; ++run.lines) {
        reportLine(prefix + 'r' + number, run, lines[run.lines]);
      }
    }
    const data = tables();
    if (data !== suspendData && set('cmi.suspend_data', data)) suspendData = data;
    commit();
  }

  // The end of the launch: the program ended or the page is left. A lesson
  // not completed is suspended, so that the platform keeps the attempt.
  function finish() {
    if (broken || finished) return;
    finished = true;
    set('cmi.core.session_time', timespan(Date.now() - startMs));
    set('cmi.core.exit', lessonStatus === 'completed' || lessonStatus === 'passed' ? '' : 'suspend');
    commit();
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
  bandgapEvents.on('record', guarded(report));
  bandgapEvents.on('started', function () {
    if (finished && !broken) {
      say('Этот сеанс в курс не передаётся: откройте работу в курсе снова. ' +
        'This session is not sent to the course: open the exercise from the course again.');
    }
  });
  const finishLaunch = guarded(finish);
  bandgapEvents.on('ended', finishLaunch);
  addEventListener('pagehide', finishLaunch);
})();
