// How a 640 x 480 picture fills a box sharply at any density (page.js's
// screen and plot_reader.js's copy of the plot share it). Where a whole
// number of device pixels per PC pixel fills the box, the picture is drawn
// at that factor and shown as it is. Where the fit lies between whole
// factors, the picture is drawn by nearest neighbour at the next whole
// factor and the browser shrinks it smoothly to the fit: every PC pixel
// keeps one width and only its edges are blended ("sharp bilinear"). A
// whole-factor picture is never shrunk by nearest neighbour, which would
// drop rows and columns.
var bandgapSharpFit = (function () {
  const PC_WIDTH = 640;
  const PC_HEIGHT = 480;
  // A whole factor that leaves at most this share of the fit unused still
  // counts as filling the box: the exact picture is worth those few pixels.
  const kWholeFills = 0.97;

  // `box` is the room's client rectangle (CSS px), `ratio` the device pixel
  // ratio, `alignY` where the picture sits from the top (0) to the bottom
  // (1); it is centred across. Returns the factor to draw at, whether the
  // browser shrinks it (smooth), and the picture's CSS size and place in
  // the box, on whole device pixels of the page.
  return function (box, ratio, alignY) {
    const roomW = box.width * ratio;
    const roomH = box.height * ratio;
    const fit = Math.min(roomW / PC_WIDTH, roomH / PC_HEIGHT);
    const whole = Math.floor(fit);
    const smooth = !(whole >= 1 && whole >= fit * kWholeFills);
    const shown = smooth ? fit : whole;
    const deviceW = Math.max(1, Math.floor(PC_WIDTH * shown));
    const deviceH = Math.max(1, Math.floor(PC_HEIGHT * shown));
    const originX = box.left * ratio;
    const originY = box.top * ratio;
    const x = Math.max(0, Math.round(originX + (roomW - deviceW) / 2) - originX);
    const y = Math.max(0, Math.round(originY + (roomH - deviceH) * alignY) - originY);
    return {
      factor: smooth ? Math.max(1, Math.ceil(fit)) : whole,
      smooth: smooth,
      devicePerPcPixel: shown,
      width: deviceW / ratio,
      height: deviceH / ratio,
      left: x / ratio,
      top: y / ratio,
    };
  };
})();
