// The page around the program: the canvas, the key and touch events, the
// end of a session, the download of the lab record and a read-only hook
// for tests. The program calls
// Module.bandgapPage; the handlers call the program's exported entries.
(function () {
  const canvas = document.getElementById('canvas');
  const screen = document.getElementById('screen');
  const typing = document.getElementById('typing');
  const ending = document.getElementById('ending');
  const again = document.getElementById('again');
  const save = document.getElementById('save');
  const context = canvas.getContext('2d', { alpha: false });
  const PC_WIDTH = 640;
  const PC_HEIGHT = 480;

  let wakeUp = null;
  let timer = 0;
  let scale = 1;
  let waits = 0;
  let firstPromptMs = null;
  let exitCode = null;
  // The record's versions: the program's count of writes, and the count
  // when it was last downloaded.
  let recordWrites = 0;
  let savedWrites = 0;

  // The largest whole number of device pixels per PC pixel that fits.
  function fittingScale() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.floor(screen.clientWidth * ratio / PC_WIDTH);
    const h = Math.floor(screen.clientHeight * ratio / PC_HEIGHT);
    return Math.max(1, Math.min(w, h));
  }

  // Centred on whole device pixels, so that no PC pixel is smeared. Only a
  // screen too small for one device pixel per PC pixel gets a smaller,
  // unsharp picture.
  function place() {
    const ratio = window.devicePixelRatio || 1;
    const roomW = screen.clientWidth * ratio;
    const roomH = screen.clientHeight * ratio;
    const shrink = Math.min(1, roomW / canvas.width, roomH / canvas.height);
    const deviceW = Math.floor(canvas.width * shrink);
    const deviceH = Math.floor(canvas.height * shrink);
    canvas.style.width = deviceW / ratio + 'px';
    canvas.style.height = deviceH / ratio + 'px';
    canvas.style.left = Math.floor((roomW - deviceW) / 2) / ratio + 'px';
    canvas.style.top = Math.floor((roomH - deviceH) / 2) / ratio + 'px';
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
    if (!Module['calledRun']) return false;  // the program is not there yet
    const taken = callWithStrings(Module['_bandgap_key_down'], [key, code],
      [ctrl ? 1 : 0, alt ? 1 : 0, meta ? 1 : 0]);
    if (taken) wake();
    return taken !== 0;
  }

  function typeText(text) {
    if (!text || !Module['calledRun']) return;
    callWithStrings(Module['_bandgap_text'], [text], []);
    wake();
  }

  Module['bandgapPage'] = {
    scale: function () { return scale; },
    show: function (pointer, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      place();
      const bytes = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
      context.putImageData(new ImageData(bytes, width, height), 0, 0);
      Module['bandgapA11y'].screenShown();
    },
    wait: function (milliseconds) {
      return new Promise(function (resolve) {
        wakeUp = resolve;
        if (milliseconds >= 0) timer = setTimeout(wake, milliseconds);
      });
    },
    record: function (files, writes) {
      recordWrites = writes;
      save.hidden = files === 0;
    },
    waiting: function () {
      ++waits;
      if (firstPromptMs === null) firstPromptMs = performance.now();
    },
    started: function () {
      exitCode = null;
      ending.hidden = true;
      again.hidden = true;
    },
    ended: function (code) {
      exitCode = code;
      // The program ends only in these three ways (its exit codes 0, 255
      // and 1); a fault of its own ends it through failed() below.
      const words = {
        0: 'Работа завершена клавишей Esc.',
        255: 'Программа прервана клавишами Ctrl-Break (Ctrl-C).',
        1: 'Программа остановлена: не удалось открыть графический экран.',
      };
      showEnding(words[code] || 'Программа остановлена из-за внутренней ошибки.');
    },
  };

  function showEnding(words) {
    ending.textContent = words;
    ending.hidden = false;
    again.hidden = false;
    Module['bandgapA11y'].ended(words);
  }

  // A fault in the program (a trap, an exception it does not catch, a
  // failure of the page's drawing under it) leaves it unable to go on: the
  // end line says so with the message, and the button reloads the page.
  let failure = null;
  function failed(reason) {
    if (failure !== null) return;
    failure = reason instanceof Error ? reason.message
      : typeof reason === 'number' ? 'необработанное исключение' : String(reason);
    showEnding('Программа остановлена из-за ошибки: ' + failure +
      '. Новый сеанс перезагрузит страницу.');
  }
  Module['onAbort'] = failed;
  addEventListener('unhandledrejection', function (e) { failed(e.reason); });

  addEventListener('keydown', function (e) {
    // While an input method composes, its text arrives as input events.
    if (e.isComposing || e.keyCode === 229) return;
    // A focused button takes Enter and Space itself; Tab is the browser's.
    if (e.target instanceof HTMLButtonElement && (e.key === 'Enter' || e.key === ' ')) return;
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

  document.getElementById('touch').addEventListener('click', function (e) {
    const button = e.target.closest('button');
    if (!button) return;
    if (button.dataset.key) keyDown(button.dataset.key, '', false, false, false);
    else typeText(button.dataset.text);
  });
  // Tapping a touch key keeps the device's keyboard where it was.
  document.getElementById('touch').addEventListener('mousedown', function (e) {
    e.preventDefault();
  });
  canvas.addEventListener('click', function () { typing.focus({ preventScroll: true }); });

  // Local time as the file's name shows it: 2026-12-22-0930.
  function stamp(date) {
    const two = function (n) { return String(n).padStart(2, '0'); };
    return date.getFullYear() + '-' + two(date.getMonth() + 1) + '-' +
      two(date.getDate()) + '-' + two(date.getHours()) + two(date.getMinutes());
  }

  // The files of every run so far, as one archive made in the page: nothing
  // leaves the device.
  save.addEventListener('click', function () {
    const now = new Date();
    const pointer = Module['_bandgap_record_archive'](now.getFullYear(),
      now.getMonth() + 1, now.getDate(), now.getHours(), now.getMinutes(),
      now.getSeconds());
    const size = Module['_bandgap_record_archive_size']();
    const blob = new Blob([HEAPU8.slice(pointer, pointer + size)], { type: 'application/zip' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'bandgap-' + stamp(now) + '.zip';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    savedWrites = recordWrites;
    typing.focus({ preventScroll: true });
  });
  // Closing or reloading the page loses what was not downloaded: the
  // browser asks first.
  addEventListener('beforeunload', function (e) {
    if (recordWrites !== savedWrites) e.preventDefault();
  });
  again.addEventListener('click', function () {
    if (failure !== null) {
      location.reload();
      return;
    }
    Module['_bandgap_new_session']();
    wake();
    typing.focus({ preventScroll: true });
  });

  addEventListener('resize', function () {
    const fitting = fittingScale();
    if (fitting !== scale) {
      scale = fitting;
      Module['_bandgap_invalidate']();
      wake();
    } else {
      place();
    }
  });
  scale = fittingScale();
  if (!matchMedia('(hover: none) and (pointer: coarse)').matches) {
    typing.focus({ preventScroll: true });
  }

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
      get firstPromptMs() { return firstPromptMs; },
      get exitCode() { return exitCode; },
      get unsavedRecord() { return recordWrites !== savedWrites; },
      get scale() { return scale; },
      get livePending() { return Module['bandgapA11y'].pending(); },
    }),
  });
})();
