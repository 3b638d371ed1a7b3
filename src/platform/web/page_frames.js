// Work that waits for the frame that shows the screen: `step` runs in a
// task of its own once the next frame is painted, or after kFrameWaitMs
// when none comes (a hidden page paints none).
var bandgapAfterFrame = (function () {
  const kFrameWaitMs = 100;
  return function (step) {
    let done = false;
    const go = function () {
      if (done) return;
      done = true;
      setTimeout(step, 0);
    };
    requestAnimationFrame(go);
    setTimeout(go, kFrameWaitMs);
  };
})();
