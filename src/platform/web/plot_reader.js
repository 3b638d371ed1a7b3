// The plot kept in view while its points are read off it: from the moment
// the plot is shown until the run's result, a copy of it stands beside the
// screen, with the values under the pointer as the plot's own scales give
// them and the points pinned by a tap or click as text. It is the page's
// element only: nothing of it reaches the program, whose screens stay as
// they are; the student types the values. From the keyboard: Tab to it,
// the arrows from reading to reading (with Shift one pixel), Enter pins,
// Esc gives the keys back to the exercise. In order: the copy's elements
// and its button; the values at a pixel; its fit and painting; the
// pointer, the crosshair and the pins; the keyboard; keeping and letting
// go, on the page's events.
(function () {
  const figure = document.getElementById('plot-copy');
  if (!figure) return;
  // The points a student reads off the plot.
  const kPinsKept = 2;

  figure.innerHTML =
    '<div class="plot-copy-box">' +
    '<canvas role="img" tabindex="0" data-word-label="plotCopyLabel"></canvas>' +
    '<div class="plot-cross plot-cross-x" hidden></div>' +
    '<div class="plot-cross plot-cross-y" hidden></div></div>' +
    '<p class="plot-readout"><span class="plot-readout-hint" data-word="copyHint"></span>' +
    '<span class="plot-readout-values"></span></p>' +
    '<ol class="plot-pins" aria-live="polite"></ol>' +
    '<p class="plot-key-readout a11y-hidden" aria-live="polite"></p>';
  const box = figure.querySelector('.plot-copy-box');
  const image = figure.querySelector('canvas');
  const crossX = figure.querySelector('.plot-cross-x');
  const crossY = figure.querySelector('.plot-cross-y');
  const readout = figure.querySelector('.plot-readout');
  const readoutValues = figure.querySelector('.plot-readout-values');
  const pinList = figure.querySelector('.plot-pins');
  const keyReadout = figure.querySelector('.plot-key-readout');

  // Whether the copy is kept: from the plot on (the program keeps its
  // pixels, the graphics surface shown last) until it goes.
  let kept = false;
  let fit = null;
  let pins = [];  // [{ x, y }] in PC pixels, the oldest first
  let cursor = null;  // the cross's PC pixel, or null

  // In phone landscape the copy takes the key row's place on request.
  const toggle = document.createElement('button');
  toggle.id = 'copy-toggle';
  toggle.dataset.word = 'copyOpen';
  toggle.setAttribute('aria-pressed', 'false');
  toggle.addEventListener('click', function () {
    const open = document.body.classList.toggle('copy-open');
    toggle.dataset.word = open ? 'copyClose' : 'copyOpen';
    toggle.textContent = bandgapWords.get(toggle.dataset.word);
    toggle.setAttribute('aria-pressed', String(open));
  });
  const actions = document.getElementById('actions');
  if (actions) actions.appendChild(toggle);
  // The copy's words, marked as shell.html's are: put in now and again
  // with the page's language.
  bandgapWords.apply();
  bandgapEvents.on('language', showPins);

  // The values a PC pixel stands for, as the program's plot maps them,
  // written to the step one pixel carries.
  const decimals = (at) => Math.round(-Math.log10(Math.abs(at(1) - at(0))));
  function valuesAt(x, y) {
    const invT = Module['_bandgap_plot_inv_t'];
    const lnG = Module['_bandgap_plot_ln_g'];
    return { invT: invT(x).toFixed(decimals(invT)), lnG: lnG(y).toFixed(decimals(lnG)) };
  }
  function describe(v) { return '1/T = ' + v.invT + ' 1/K, ln G = ' + v.lnG; }

  const paint = BandgapSharpPainter(image, 1);

  function layout() {
    if (!kept) return;
    const room = box.getBoundingClientRect();
    if (room.width === 0 || room.height === 0) return;  // not in view
    fit = bandgapSharpFit(room, window.devicePixelRatio || 1, 0.5);
    image.style.width = fit.width + 'px';
    image.style.height = fit.height + 'px';
    image.style.left = fit.left + 'px';
    image.style.top = fit.top + 'px';
    paint(fit, true);
    showPins();
  }
  bandgapWatchRoom(box, layout);

  // The program's picture's size.
  const pcWidth = () => Module['_bandgap_surface_width']();
  const pcHeight = () => Module['_bandgap_surface_height']();

  // The PC pixel under a pointer event, or null off the picture.
  function pixelOf(e) {
    const r = image.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * pcWidth() / r.width);
    const y = Math.floor((e.clientY - r.top) * pcHeight() / r.height);
    return x >= 0 && x < pcWidth() && y >= 0 && y < pcHeight() ? { x: x, y: y } : null;
  }
  // Where a PC pixel's centre lies in the box, in CSS px.
  function placeOf(p) {
    return { left: fit.left + (p.x + 0.5) * fit.width / pcWidth(),
      top: fit.top + (p.y + 0.5) * fit.height / pcHeight() };
  }

  function point(e) {
    cursor = pixelOf(e);
    showCross(cursor);
  }
  // The cross at PC pixel `p` (none for null), with its values.
  function showCross(p) {
    if (!p || !fit) { hideCross(); return; }
    const at = placeOf(p);
    crossX.style.cssText = 'left:' + fit.left + 'px;width:' + fit.width + 'px;top:' +
      Math.round(at.top - 0.5) + 'px;height:1px';
    crossY.style.cssText = 'top:' + fit.top + 'px;height:' + fit.height + 'px;left:' +
      Math.round(at.left - 0.5) + 'px;width:1px';
    crossX.hidden = false;
    crossY.hidden = false;
    showValues(describe(valuesAt(p.x, p.y)));
  }
  // The values take the hint's place, in the room the hint holds: a
  // readout that grew or shrank would move the copy under the finger
  // between its touch and its lift.
  function showValues(text) {
    readoutValues.textContent = text;
    readout.classList.toggle('with-values', text !== '');
  }
  function hideCross() {
    crossX.hidden = true;
    crossY.hidden = true;
  }

  function showPins() {
    for (const mark of box.querySelectorAll('.plot-pin')) mark.remove();
    pinList.textContent = '';
    pins.forEach(function (p, i) {
      const item = document.createElement('li');
      item.textContent = bandgapWords.get('pin', { n: i + 1, values: describe(valuesAt(p.x, p.y)) });
      pinList.appendChild(item);
      if (!fit) return;
      const mark = document.createElement('div');
      mark.className = 'plot-pin';
      const at = placeOf(p);
      mark.style.left = at.left + 'px';
      mark.style.top = at.top + 'px';
      box.appendChild(mark);
    });
  }

  // A click or a tap leaves the focus (and the keys) where they were: only
  // Tab brings the keyboard to the copy.
  image.addEventListener('mousedown', function (e) { e.preventDefault(); });

  let pressed = false;
  image.addEventListener('pointerdown', function (e) {
    pressed = e.button === 0;
    point(e);
  });
  image.addEventListener('pointermove', point);
  image.addEventListener('pointerup', function (e) {
    if (!pressed) return;
    pressed = false;
    const p = pixelOf(e);
    if (!p) return;
    point(e);
    pin(p);
  });
  function pin(p) {
    pins = pins.concat([p]).slice(-kPinsKept);
    showPins();
  }

  // The readings' pixels, where the program's plot maps the newest run's
  // table values (its mapping is linear in the pixel), by reading.
  const pixelOfValue = (at, value) => Math.round((value - at(0)) / (at(1) - at(0)));
  let readingsRun = null;
  let readings = new Map();
  bandgapEvents.on('record-line', function (line) {
    if (line.section !== 'table' || (line.quantity !== '1/T' && line.quantity !== 'lnG')) return;
    if (line.run !== readingsRun) {
      readingsRun = line.run;
      readings = new Map();
    }
    const at = readings.get(line.n) || { n: line.n };
    if (line.quantity === '1/T') at.x = pixelOfValue(Module['_bandgap_plot_inv_t'], Number(line.value));
    else at.y = pixelOfValue(Module['_bandgap_plot_ln_g'], Number(line.value));
    readings.set(line.n, at);
  });
  function readingPixels() {
    return [...readings.values()].filter(function (r) { return r.x !== undefined && r.y !== undefined; });
  }
  const kArrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  image.addEventListener('keydown', function (e) {
    if (e.key === 'Tab' || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    e.stopPropagation();
    let said = null;
    if (e.key === 'Escape') {
      document.getElementById('typing').focus({ preventScroll: true });
      return;
    } else if (e.key === 'Enter' && cursor) {
      pin(cursor);
      return;
    } else if (kArrows[e.key] && e.shiftKey) {
      const [dx, dy] = kArrows[e.key];
      const from = cursor || { x: pcWidth() >> 1, y: pcHeight() >> 1 };
      cursor = { x: Math.min(pcWidth() - 1, Math.max(0, from.x + dx)),
        y: Math.min(pcHeight() - 1, Math.max(0, from.y + dy)) };
    } else if (kArrows[e.key]) {
      // The first press goes to the first reading; then each arrow to the
      // reading beside it on the plot (left: lower 1/T, up: higher ln G).
      const row = readingPixels().sort(function (a, b) { return a.x - b.x; });
      if (row.length === 0) return;
      const step = kArrows[e.key][0] || kArrows[e.key][1];
      let i = row.findIndex(function (r) { return cursor && r.x === cursor.x && r.y === cursor.y; });
      i = i < 0 ? row.findIndex(function (r) { return r.n === '1'; })
        : Math.min(row.length - 1, Math.max(0, i + step));
      cursor = { x: row[i].x, y: row[i].y };
      said = bandgapWords.get('tablePoint') + ' ' + row[i].n + ': ';
    } else {
      return;
    }
    showCross(cursor);
    keyReadout.textContent = (said || '') + describe(valuesAt(cursor.x, cursor.y));
  });
  image.addEventListener('pointerleave', function (e) {
    pressed = false;
    if (e.pointerType === 'mouse') {
      cursor = null;
      hideCross();
    }
  });

  function keep() {
    if (!kept) {
      kept = true;
      pins = [];
      document.body.classList.add('with-copy');
    }
    layout();
  }

  function drop() {
    if (!kept) return;
    kept = false;
    fit = null;
    pins = [];
    cursor = null;
    keyReadout.textContent = '';
    showPins();
    hideCross();
    showValues('');
    document.body.classList.remove('with-copy', 'copy-open');
    toggle.dataset.word = 'copyOpen';
    toggle.textContent = bandgapWords.get('copyOpen');
    toggle.setAttribute('aria-pressed', 'false');
  }

  // Every picture the program shows passes here: the plot is kept; the
  // repeat question after the run (as the program says where it is) or a
  // new session lets it go.
  bandgapEvents.on('screen', function (shown) {
    if (shown.graphics) keep();
  });
  bandgapEvents.on('state', function (now) {
    if (now.phase === 'repeat-question') drop();
  });
  bandgapEvents.on('started', drop);
})();
