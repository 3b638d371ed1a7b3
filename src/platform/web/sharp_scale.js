// How the program's picture (640 x 480) fills a box sharply at any
// density (page.js's screen and plot_reader.js's copy of the plot share
// it; the program paints it so, src/platform/web/sharp_painter.h). Where a
// whole number of device pixels per PC pixel fills the box, each PC pixel
// becomes that many device pixels. Where the fit lies between whole
// factors, each PC pixel covers the same fractional span of device pixels
// and a device pixel on the border of two takes their colours by the share
// it covers ("sharp bilinear", as the next whole factor shrunk by area
// would give): every PC pixel keeps one width and only its edges are
// blended. The canvas holds one pixel per device pixel, so the browser
// scales nothing: its own smoothing blurs strokes by different amounts
// once it shrinks by more than a little, and a nearest-neighbour shrink
// drops rows and columns. In order: the fit (bandgapSharpFit), the watch of
// a room (bandgapWatchRoom), the painter (BandgapSharpPainter).
var bandgapSharpFit = (function () {
  // A whole factor that reaches this share of the fit still counts as
  // filling the box: the exact picture is worth those few pixels.
  const kWholeFills = 0.97;

  // The fewest device pixels that make a length the engines lay out
  // exactly: CSS lengths are kept in 1/64 px (chromium, WebKit) or 1/60 px
  // (Firefox), so a length must be a whole number of quarter CSS px. A
  // canvas whose size or place falls between those is shown a device pixel
  // narrower or wider, which drops or doubles a column of PC pixels.
  function exactStep(ratio) {
    for (let step = 1; step <= 64; ++step) {
      const quarters = step / ratio * 4;
      if (Math.abs(quarters - Math.round(quarters)) < 1e-6) return step;
    }
    return 1;
  }

  function quarters(v) { return Math.round(v * 4) / 4; }

  // `box` is the room's client rectangle (CSS px), `ratio` the device pixel
  // ratio, `alignY` where the picture sits from the top (0) to the bottom
  // (1); it is centred across. Returns the device pixels per PC pixel,
  // whether that lies between whole numbers (smooth) and the whole factor
  // at or above it, the picture's size in device pixels, and its CSS size
  // and place in the box, on whole device pixels of the page.
  return function (box, ratio, alignY) {
    // The picture's size, as the program has it.
    const PC_WIDTH = Module['_bandgap_surface_width']();
    const PC_HEIGHT = Module['_bandgap_surface_height']();
    const step = exactStep(ratio);
    const down = function (v) { return Math.floor(v / step + 1e-6) * step; };
    const up = function (v) { return Math.ceil(v / step - 1e-6) * step; };
    // The whole device pixels inside the room, on the exact grid.
    const x0 = up(box.left * ratio);
    const y0 = up(box.top * ratio);
    const roomW = Math.max(0, down((box.left + box.width) * ratio) - x0);
    const roomH = Math.max(0, down((box.top + box.height) * ratio) - y0);
    const fit = Math.min(roomW / PC_WIDTH, roomH / PC_HEIGHT);
    const whole = Math.floor(fit);
    // A whole factor whose picture is not a whole number of steps (1280
    // device px at a ratio of 3) cannot be laid out exactly: the fit is
    // shown smooth instead, its size the steps at or below it.
    const exact = whole >= 1 && PC_WIDTH * whole % step === 0 && PC_HEIGHT * whole % step === 0;
    const smooth = !(exact && whole >= fit * kWholeFills);
    const shown = smooth ? fit : whole;
    const deviceW = Math.max(1, smooth ? down(PC_WIDTH * shown) : PC_WIDTH * shown);
    const deviceH = Math.max(1, smooth ? down(PC_HEIGHT * shown) : PC_HEIGHT * shown);
    const x = x0 + down((roomW - deviceW) / 2) - box.left * ratio;
    const y = y0 + down((roomH - deviceH) * alignY) - box.top * ratio;
    return {
      factor: smooth ? Math.max(1, Math.ceil(fit)) : whole,
      smooth: smooth,
      deviceWidth: deviceW,
      deviceHeight: deviceH,
      devicePerPcPixel: deviceW / PC_WIDTH,
      // Whole quarters of a CSS px (devicePixelRatio may be a float a
      // little off the ratio, as 1.2000000477).
      width: quarters(deviceW / ratio),
      height: quarters(deviceH / ratio),
      left: quarters(x / ratio),
      top: quarters(y / ratio),
    };
  };
})();

// Calls `changed` whenever `room` may want its picture fitted again: a new
// size (the window, the rotation, the browser's zoom, a row or a button
// appearing) or a new density (the zoom, a move to another display), which
// can come without any change of the room in CSS pixels.
function bandgapWatchRoom(room, changed) {
  new ResizeObserver(function () { changed(); }).observe(room);
  addEventListener('resize', function () { changed(); });
  (function watchDensity() {
    matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
      .addEventListener('change', function () { changed(); watchDensity(); }, { once: true });
  })();
}

// Paints `canvas` as `fit` (from bandgapSharpFit) places it, from what
// the program keeps for it (`which`: 0 the screen, 1 the plot's copy): the
// program paints the device pixels in its own memory, only those that
// changed since the last paint unless `all`, and the canvas takes them
// from there. Returns whether anything was painted.
function BandgapSharpPainter(canvas, which) {
  const context = canvas.getContext('2d', { alpha: false });
  let shape = '';

  return function paint(fit, all) {
    const width = fit.deviceWidth;
    const height = fit.deviceHeight;
    const key = width + 'x' + height;
    if (key !== shape) {
      // A new size clears the canvas.
      shape = key;
      canvas.width = width;
      canvas.height = height;
      all = true;
    }
    const at = Module['_bandgap_paint'](which, width, height, all ? 1 : 0) >> 2;
    const left = HEAP32[at];
    const top = HEAP32[at + 1];
    const right = HEAP32[at + 2];
    const bottom = HEAP32[at + 3];
    if (right <= left || bottom <= top) return false;
    // The changed rows only, in place in the program's memory: an image of
    // the whole canvas costs Firefox more to put, however little of it is
    // put.
    const rowBytes = width * 4;
    const rows = new Uint8ClampedArray(HEAPU8.buffer, HEAP32[at + 4] + top * rowBytes,
      (bottom - top) * rowBytes);
    context.putImageData(new ImageData(rows, width, bottom - top), 0, top,
      left, 0, right - left, bottom - top);
    return true;
  };
}
