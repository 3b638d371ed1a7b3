// The page around the program: the canvas, the key and touch events, the
// end of a session, the download of the lab record and a read-only hook
// for tests. The program calls Module.bandgapPage; the handlers call the
// program's exported entries; what happens goes to the page's other parts
// as bandgapEvents. In order: the module's start; the canvas and its
// frames; the calls into the program; the program's calls (bandgapPage);
// the end of a session and faults; keys, typing and the touch row; the
// record's download and the page to hand in; the room's changes; the test
// hook.
(function () {
  const canvas = document.getElementById('canvas');
  const screen = document.getElementById('screen');
  const typing = document.getElementById('typing');
  const ending = document.getElementById('ending');
  const endingHow = document.getElementById('ending-how');
  const again = document.getElementById('again');
  const save = document.getElementById('save');
  const report = document.getElementById('report');

  let wakeUp = null;
  let failure = null;  // what stopped the program, once something has
  let timer = 0;
  let shown = null;  // how the canvas fits its room, from bandgapSharpFit
  let waits = 0;
  let firstPromptMs = null;
  // Whether the session's program has waited for a key yet, and the frames
  // painted before it had: none, as the first frame shows the first prompt.
  let waitedInSession = false;
  let framesBeforePrompt = 0;
  let exitCode = null;
  let state = null;  // the program's last 'state'
  // The record's versions: the program's count of writes, and the count
  // when it was last downloaded; and its count of files.
  let recordWrites = 0;
  let savedWrites = 0;
  let recordFiles = 0;

  // The program's module is inlined in the page as base64: it is decoded
  // at once (by the browser where it can) and compiled, rather than
  // fetched as a data: address, which takes a round through the browser's
  // network stack first.
  if (typeof getBinary === 'function') {
    Module['instantiateWasm'] = function (imports, receive) {
      const bytes = Uint8Array.fromBase64
        ? Uint8Array.fromBase64(wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1))
        : getBinary(wasmBinaryFile);
      WebAssembly.instantiate(bytes, imports).then(function (result) {
        receive(result.instance, result.module);
      });
      return {};
    };
  }

  // The canvas's size and place in the screen's room, one canvas pixel per
  // device pixel: see sharp_scale.js.
  function layoutScreen() {
    const alignY = parseFloat(getComputedStyle(screen).getPropertyValue('--align-y'));
    const fit = bandgapSharpFit(screen.getBoundingClientRect(), window.devicePixelRatio || 1,
      isNaN(alignY) ? 0.5 : alignY);
    canvas.style.width = fit.width + 'px';
    canvas.style.height = fit.height + 'px';
    canvas.style.left = fit.left + 'px';
    canvas.style.top = fit.top + 'px';
    shown = fit;
  }
  const paint = BandgapSharpPainter(canvas, 0);
  let frameAsked = false;
  // The keys go to the typing field (for input methods) from the first
  // frame on: focused after it, as the focus costs a style and layout pass
  // that the first prompt need not wait for, or at a key that comes first
  // (a Tab then starts from the field, as it would have).
  let focusPending = false;
  function focusIfPending() {
    if (!focusPending) return;
    focusPending = false;
    typing.focus({ preventScroll: true });
  }

  // The screen as the program left it, painted once a frame at most: a
  // burst of keys, or the empty screen of a session that shows its first
  // prompt at once, paints only what the frame then shows.
  function paintScreen(all) {
    if (failure !== null) return false;
    try {
      return paint(shown, all);
    } catch (e) {
      failed(e);
      return false;
    }
  }
  function paintFrame() {
    frameAsked = false;
    if (focusPending) setTimeout(focusIfPending, 0);
    if (!paintScreen(false)) return;
    if (!waitedInSession) ++framesBeforePrompt;
    if (firstPromptMs === null && waits > 0) firstPromptMs = performance.now();
  }

  function wake() {
    if (wakeUp === null) return;
    const resume = wakeUp;
    wakeUp = null;
    clearTimeout(timer);
    resume();
  }

  // Calls an exported entry with string arguments on the program's stack.
  function callWithStrings(entry, strings, numbers) {
    const saved = stackSave();
    try {
      const pointers = strings.map(function (s) {
        const size = lengthBytesUTF8(s) + 1;
        const p = stackAlloc(size);
        stringToUTF8(s, p, size);
        return p;
      });
      return entry.apply(null, pointers.concat(numbers));
    } finally {
      stackRestore(saved);
    }
  }

  function keyDown(key, code, ctrl, alt, meta) {
    // The program is not there yet, or a fault stopped it.
    if (!Module['calledRun'] || failure !== null) return false;
    const taken = callWithStrings(Module['_bandgap_key_down'], [key, code],
      [ctrl ? 1 : 0, alt ? 1 : 0, meta ? 1 : 0]);
    if (taken) wake();
    return taken !== 0;
  }

  function typeText(text) {
    if (!text || !Module['calledRun'] || failure !== null) return;
    callWithStrings(Module['_bandgap_text'], [text], []);
    wake();
  }

  Module['bandgapPage'] = {
    // The program's screen changed: it is painted at the next frame.
    show: function () {
      if (!frameAsked) {
        frameAsked = true;
        requestAnimationFrame(paintFrame);
      }
      bandgapEvents.emit('screen', { graphics: Module['_bandgap_graphics']() !== 0 });
    },
    wait: function (milliseconds) {
      return new Promise(function (resolve) {
        wakeUp = resolve;
        if (milliseconds >= 0) timer = setTimeout(wake, milliseconds);
      });
    },
    // Keys that come meanwhile are queued, not woken for.
    afterFrame: function () {
      return new Promise(function (resolve) { bandgapAfterFrame(resolve); });
    },
    record: function (files, writes) {
      recordWrites = writes;
      recordFiles = files;
      bandgapDom.setHidden(save, files === 0);
      bandgapDom.setHidden(report, latestReport() < 0);
      bandgapEvents.emit('record', files, writes);
    },
    state: function (phase, step, refusal) {
      state = { phase: phase, step: step, refusal: refusal };
      bandgapEvents.emit('state', state);
    },
    waiting: function () {
      ++waits;
      waitedInSession = true;
      bandgapEvents.emit('waiting');
    },
    started: function () {
      waitedInSession = false;
      // The canvas is fitted once the program is there (the fit takes the
      // picture's size from it), and the keys go to it after the first
      // frame: the page's layout is then worked out once, while the module
      // was compiled.
      if (shown === null) {
        layoutScreen();
        focusPending = !matchMedia('(hover: none) and (pointer: coarse)').matches;
      }
      giveStudentName();
      exitCode = null;
      ending.hidden = true;
      endingHow.hidden = true;
      again.hidden = true;
      bandgapEvents.emit('started');
    },
    ended: function (code) {
      exitCode = code;
      const line = endLine();
      showEnding(line);
      bandgapEvents.emit('ended', code, line);
    },
  };

  // The line under the last screen: the program ends only in three ways
  // (its exit codes 0, 255 and 1); a fault of its own ends it through
  // failed() below.
  function endLine() {
    if (failure !== null) {
      return bandgapWords.get('failed',
        { reason: failure === uncaught ? bandgapWords.get('uncaughtException') : failure });
    }
    const words = { 0: 'endedByEsc', 255: 'endedByBreak', 1: 'endedNoGraphics' };
    return bandgapWords.get(words[exitCode] || 'endedInternal');
  }

  // The end line in the guide's place, and how to go on: the last screen
  // stays as it was, and Enter or the button starts a new session.
  function showEnding(words) {
    ending.textContent = words;
    ending.hidden = false;
    endingHow.hidden = false;
    again.hidden = false;
  }

  // A fault in the program (a trap, an exception it does not catch, a
  // failure of the page's drawing under it) leaves it unable to go on: the
  // end line says so with the message, the program is given no more keys,
  // and the button reloads the page.
  const uncaught = {};  // the failure of an exception: said in the page's words
  function failed(reason) {
    if (failure !== null) return;
    failure = reason instanceof Error ? reason.message
      : typeof reason === 'number' ? uncaught : String(reason);
    const line = endLine();
    showEnding(line);
    bandgapEvents.emit('failed', line);
  }
  Module['onAbort'] = failed;
  addEventListener('unhandledrejection', function (e) { failed(e.reason); });

  addEventListener('keydown', function (e) {
    // While an input method composes, its text arrives as input events.
    if (e.isComposing || e.keyCode === 229) return;
    // A focused button takes Enter and Space itself; Tab is the browser's.
    if (e.target instanceof HTMLButtonElement && (e.key === 'Enter' || e.key === ' ')) return;
    // The plot's copy takes its own keys while it has the focus.
    if (e.target instanceof Element && e.target.closest('#plot-copy')) return;
    // After the end, Enter (which the last screen still names) is the new
    // session's button.
    if (!ending.hidden && e.key === 'Enter' && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      again.click();
      return;
    }
    if (keyDown(e.key, e.code, e.ctrlKey, e.altKey, e.metaKey)) e.preventDefault();
  });
  // Typing that no key event carried: a touch keyboard, an input method.
  typing.addEventListener('beforeinput', function (e) {
    if (e.inputType === 'deleteContentBackward') keyDown('Backspace', '', false, false, false);
    else if (e.inputType === 'insertLineBreak') keyDown('Enter', '', false, false, false);
  });
  typing.addEventListener('input', function (e) {
    if (e.inputType !== 'insertCompositionText') typeText(typing.value);
    if (!e.isComposing) typing.value = '';
  });
  typing.addEventListener('compositionend', function () {
    typeText(typing.value);
    typing.value = '';
  });

  // The device's own keyboard comes up only for the touch row's keyboard
  // key: a tap on the screen or a button leaves the focus where it was,
  // while a mouse click gives the typing field the focus that an input
  // method needs.
  let lastPointer = 'mouse';
  addEventListener('pointerdown', function (e) {
    lastPointer = e.pointerType;
    focusPending = false;  // the pointer puts the focus where it wants it
  }, true);
  addEventListener('keydown', function () {
    lastPointer = 'keyboard';
    focusIfPending();
  }, true);
  function focusTypingUnlessTouched() {
    if (lastPointer !== 'touch' && lastPointer !== 'pen') typing.focus({ preventScroll: true });
  }

  const touch = document.getElementById('touch');
  // Break ends the program: a tap only arms it, with a word on the key, and
  // a second tap while it is armed, or a long press, sends it. Ctrl-C on a
  // keyboard stays immediate.
  const breakKey = touch.querySelector('[data-key="Pause"]');
  const kBreakArmedMs = 1500;
  const kLongPressMs = 600;
  let breakArmed = 0;
  let longPress = 0;
  let longPressSent = false;
  function disarmBreak() {
    clearTimeout(breakArmed);
    breakArmed = 0;
    breakKey.classList.remove('armed');
    breakKey.textContent = 'Break';
  }

  // Another language: the end line in its words; a session under way starts
  // again in it, since its screens so far are in the other one. The last
  // screen of an ended session stays until a new one starts.
  bandgapEvents.on('language', function () {
    disarmBreak();
    if (failure !== null || exitCode !== null) {
      if (!ending.hidden) ending.textContent = endLine();
      return;
    }
    if (!Module['calledRun']) return;  // the program reads it at its start
    Module['_bandgap_restart_session']();
    wake();
  });
  function sendBreak() {
    disarmBreak();
    keyDown('Pause', '', false, false, false);
  }
  breakKey.addEventListener('pointerdown', function () {
    longPressSent = false;
    clearTimeout(longPress);
    longPress = setTimeout(function () { longPressSent = true; sendBreak(); }, kLongPressMs);
  });
  for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
    breakKey.addEventListener(type, function () { clearTimeout(longPress); });
  }

  touch.addEventListener('click', function (e) {
    const button = e.target.closest('button');
    if (!button) return;
    if (button === breakKey) {
      if (longPressSent) longPressSent = false;
      else if (breakArmed) sendBreak();
      else {
        breakKey.classList.add('armed');
        breakKey.textContent = bandgapWords.get('breakAgain');
        breakArmed = setTimeout(disarmBreak, kBreakArmedMs);
      }
      return;
    }
    disarmBreak();
    if (button.dataset.action === 'keyboard') {
      // For the rare typed letter: the device's keyboard, and away again.
      if (document.activeElement === typing) typing.blur();
      else typing.focus({ preventScroll: true });
    } else if (button.dataset.key) {
      keyDown(button.dataset.key, '', false, false, false);
    } else {
      typeText(button.dataset.text);
    }
  });
  // Tapping a touch key keeps the device's keyboard where it was.
  touch.addEventListener('mousedown', function (e) { e.preventDefault(); });
  touch.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('click', focusTypingUnlessTouched);

  // Local time as the file's name shows it: 2026-12-22-0930.
  function stamp(date) {
    const two = function (n) { return String(n).padStart(2, '0'); };
    return date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' +
      two(date.getDate()) + '-' + two(date.getHours()) + two(date.getMinutes());
  }

  // `blob` saved as a file named `name`.
  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  // The files of every run so far, as one archive made in the page: nothing
  // leaves the device.
  save.addEventListener('click', function () {
    releaseRecord();
    const now = new Date();
    const pointer = Module['_bandgap_record_archive'](now.getFullYear(),
      now.getMonth() + 1, now.getDate(), now.getHours(), now.getMinutes(),
      now.getSeconds());
    const size = Module['_bandgap_record_archive_size']();
    download(new Blob([HEAPU8.slice(pointer, pointer + size)], { type: 'application/zip' }),
      'bandgap-' + stamp(now) + '.zip');
    savedWrites = recordWrites;
    focusTypingUnlessTouched();
  });

  // The record's version that waits for the frame after a key (see
  // WebFrontend::holdRecord), written now: the files are about to be read.
  function releaseRecord() {
    if (Module['calledRun'] && failure === null) Module['_bandgap_record_release']();
  }

  // The index of the latest run's page to hand in among the record's files
  // (their names sort in the order of the runs), or -1: looked for from the
  // last file back, past the latest run's few, however many runs came
  // before.
  function latestReport() {
    for (let i = recordFiles - 1; i >= 0; --i) {
      const name = UTF8ToString(Module['_bandgap_record_name'](i));
      if (/^run-[0-9a-z]+\.html$/.test(name)) return i;
    }
    return -1;
  }
  // That page in a window of its own, to print; saved as a file where the
  // browser keeps windows from opening.
  report.addEventListener('click', function () {
    releaseRecord();
    const i = latestReport();
    if (i < 0) return;
    const name = UTF8ToString(Module['_bandgap_record_name'](i));
    const blob = new Blob([UTF8ToString(Module['_bandgap_record_text'](i))],
      { type: 'text/html' });
    const url = URL.createObjectURL(blob);
    if (window.open(url, '_blank') === null) download(blob, name);
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    focusTypingUnlessTouched();
  });

  // The student's name for the page to hand in (a course platform's, from
  // course.js), kept until the program is there to take it.
  let studentName = '';
  function giveStudentName() {
    if (Module['calledRun']) {
      callWithStrings(Module['_bandgap_student_name'], [studentName], []);
    }
  }
  window.bandgapSetStudentName = function (name) {
    studentName = String(name);
    giveStudentName();
  };

  // What the last key put in the record is still to be written if the page
  // is left within a frame of it: it is written before the course's bridge
  // (course.js, whose listener comes after this one) takes its last values.
  addEventListener('pagehide', releaseRecord);

  // Closing or reloading the page loses what was not downloaded, the last
  // key's values among it: the browser asks first.
  addEventListener('beforeunload', function (e) {
    releaseRecord();
    if (recordWrites !== savedWrites) e.preventDefault();
  });
  again.addEventListener('click', function () {
    if (failure !== null) {
      location.reload();
      return;
    }
    Module['_bandgap_new_session']();
    wake();
    focusTypingUnlessTouched();
  });

  // A change of the room: the canvas is fitted and painted again.
  bandgapWatchRoom(screen, function () {
    if (shown === null) return;  // the program is not there yet
    layoutScreen();
    paintScreen(true);
  });

  Object.defineProperty(window, 'bandgapTest', {
    value: Object.freeze({
      get rows() {
        const rows = [];
        if (!Module['calledRun']) return rows;
        for (let r = 1; r <= 25; ++r) rows.push(UTF8ToString(Module['_bandgap_row'](r)));
        return rows;
      },
      get graphics() { return !!Module['calledRun'] && Module['_bandgap_graphics']() !== 0; },
      get waits() { return waits; },
      // Whether the canvas shows the program's screen: false from a change
      // until the next frame paints it.
      get painted() { return !frameAsked; },
      get firstPromptMs() { return firstPromptMs; },
      get framesBeforePrompt() { return framesBeforePrompt; },
      get exitCode() { return exitCode; },
      // Where the program said it stands at its last wait.
      get state() { return state && Object.assign({}, state); },
      get unsavedRecord() { return recordWrites !== savedWrites; },
      // The whole factor at or above the device pixels per PC pixel.
      get scale() { return shown.factor; },
      get livePending() { return Module['bandgapA11y'].pending(); },
      // How the canvas fits its room: device pixels per PC pixel, whether
      // that lies between whole numbers (edges blended), the whole factor
      // at or above it.
      get fit() {
        return shown && { factor: shown.factor, smooth: shown.smooth,
          devicePerPcPixel: shown.devicePerPcPixel };
      },
    }),
  });
})();
