// The guide in the line under the screen: what the program asks now and
// which key goes on, and after a refused entry why, in the words the
// program gives with each of its waits (the 'state' event): nothing here
// reads the screen. A button turns it off for a teacher who wants the
// screens alone, and the browser remembers that. At the end of a session
// the line says how to start the next.
var bandgapGuide = (function () {
  const line = document.getElementById('guide');
  const step = document.getElementById('guide-step');
  const refusal = document.getElementById('guide-refusal');
  const toggle = document.getElementById('guide-toggle');
  const kRemembered = 'bandgap-guide';

  let on = bandgapMemory.get(kRemembered) !== 'off';
  let ended = false;

  function show() {
    bandgapDom.setHidden(line, !on || ended);
    bandgapDom.setHidden(toggle, ended);
    bandgapDom.setAttribute(toggle, 'aria-pressed', String(on));
  }

  toggle.addEventListener('click', function () {
    on = !on;
    bandgapMemory.set(kRemembered, on ? 'on' : 'off');
    show();
  });

  bandgapEvents.on('state', function (now) {
    ended = false;
    // Set only when it changes: a key that leaves the step as it was
    // costs the page no new layout.
    bandgapDom.setText(step, now.step);
    bandgapDom.setText(refusal, now.refusal);
    bandgapDom.setHidden(refusal, now.refusal === '');
    show();
  });
  function end() {
    ended = true;
    show();
  }
  bandgapEvents.on('ended', end);
  bandgapEvents.on('failed', end);
  show();

  return Object.freeze({
    // Whether the guide is to be shown and read out.
    on: function () { return on; },
  });
})();
