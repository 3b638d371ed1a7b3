// How a 640 x 480 picture fills a box sharply at any density (page.js's
// screen and plot_reader.js's copy of the plot share it). Where a whole
// number of device pixels per PC pixel fills the box, each PC pixel
// becomes that many device pixels. Where the fit lies between whole
// factors, each PC pixel covers the same fractional span of device pixels
// and a device pixel on the border of two takes their colours by the share
// it covers ("sharp bilinear", as the next whole factor shrunk by area
// would give): every PC pixel keeps one width and only its edges are
// blended. The canvas holds one pixel per device pixel, so the browser
// scales nothing: its own smoothing blurs strokes by different amounts
// once it shrinks by more than a little, and a nearest-neighbour shrink
// drops rows and columns.
var bandgapSharpFit = (function () {
  const PC_WIDTH = 640;
  const PC_HEIGHT = 480;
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

// Paints 640 x 480 RGBA pictures into `canvas` as `fit` (from
// bandgapSharpFit) places them. Only the device rows whose PC rows changed
// since the last picture are painted again, so that a blinking cursor
// costs a few rows.
function BandgapSharpPainter(canvas) {
  const PC_WIDTH = 640;
  const PC_HEIGHT = 480;
  const context = canvas.getContext('2d', { alpha: false });
  let last = null;  // the picture painted last
  let image = null;
  let columns = null;  // per device column: first PC column, its share, second
  let rows = null;
  let shape = '';

  // The PC pixels a device pixel of `count` covers at `scale` device pixels
  // per PC pixel: [first, share of first (0..1), second] for each.
  function spans(count, pcCount, scale) {
    const out = new Float64Array(count * 3);
    for (let d = 0; d < count; ++d) {
      let first = Math.min(pcCount - 1, Math.floor(d / scale));
      let share = 1;
      if (scale >= 1) {
        const border = (first + 1) * scale;  // where the next PC pixel starts
        if (border < d + 1 && first + 1 < pcCount) share = Math.min(1, border - d);
      } else {
        first = Math.min(pcCount - 1, Math.floor((d + 0.5) / scale));
      }
      out[d * 3] = first;
      out[d * 3 + 1] = share;
      out[d * 3 + 2] = Math.min(pcCount - 1, first + 1);
    }
    return out;
  }

  return function paint(picture, fit) {
    const width = fit.deviceWidth;
    const height = fit.deviceHeight;
    const key = width + 'x' + height;
    let changed = null;  // PC rows that differ from the last picture
    if (key !== shape || !last) {
      shape = key;
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
      columns = spans(width, PC_WIDTH, width / PC_WIDTH);
      rows = spans(height, PC_HEIGHT, height / PC_HEIGHT);
      last = new Uint32Array(PC_WIDTH * PC_HEIGHT);
    } else {
      changed = new Uint8Array(PC_HEIGHT);
      for (let y = 0; y < PC_HEIGHT; ++y) {
        for (let x = y * PC_WIDTH, end = x + PC_WIDTH; x < end; ++x) {
          if (picture[x] !== last[x]) { changed[y] = 1; break; }
        }
      }
    }
    const out = new Uint32Array(image.data.buffer);
    // Four bytes a pixel, red first; alpha stays opaque.
    const mix = function (p, q, wp) {
      const wq = 1 - wp;
      return (0xFF000000 |
        (Math.round((p >>> 16 & 255) * wp + (q >>> 16 & 255) * wq) << 16) |
        (Math.round((p >>> 8 & 255) * wp + (q >>> 8 & 255) * wq) << 8) |
        Math.round((p & 255) * wp + (q & 255) * wq)) >>> 0;
    };
    let top = height;
    let bottom = 0;
    for (let d = 0; d < height; ++d) {
      const r0 = rows[d * 3];
      const v0 = rows[d * 3 + 1];
      const r1 = rows[d * 3 + 2];
      if (changed && !changed[r0] && !(v0 < 1 && changed[r1])) continue;
      top = Math.min(top, d);
      bottom = d + 1;
      const line0 = r0 * PC_WIDTH;
      const line1 = r1 * PC_WIDTH;
      let o = d * width;
      for (let x = 0; x < width; ++x, ++o) {
        const c0 = columns[x * 3];
        const w0 = columns[x * 3 + 1];
        const c1 = columns[x * 3 + 2];
        const p00 = picture[line0 + c0];
        // Most pixels lie inside one PC pixel, or among PC pixels of one
        // colour.
        const across = w0 === 1 ? p00 : p00 === picture[line0 + c1] ? p00 :
          mix(p00, picture[line0 + c1], w0);
        if (v0 === 1) {
          out[o] = across;
        } else {
          const p10 = picture[line1 + c0];
          const below = w0 === 1 ? p10 : p10 === picture[line1 + c1] ? p10 :
            mix(p10, picture[line1 + c1], w0);
          out[o] = across === below ? across : mix(across, below, v0);
        }
      }
    }
    last.set(picture);
    if (bottom > top) context.putImageData(image, 0, 0, 0, top, width, bottom - top);
  };
}
