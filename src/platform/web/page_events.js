// The page's events: page.js tells what the program and the page do, and
// each of the page's other parts (the screen for assistive technology, the
// plot's copy, the course's report, any later one) subscribes with
// bandgapEvents.on(event, fn) to what it needs, whatever the order in
// which the scripts come. Listeners run in the order they subscribed, at
// once, each with the event's arguments:
//
//   'screen' ({ graphics })   the program shows a new screen, the graphics
//                             surface (the plot) or text; the canvas
//                             paints it at the next frame
//   'waiting' ()              the program waits for a key
//   'state' ({ phase, step, refusal })
//                             where the program stands, whenever that
//                             changes, as the program says it: the phase's
//                             name ("current", "temperature", ... "plot",
//                             "point", "result", "repeat-question"), the
//                             guide's words for the step and, after a
//                             refusal, why ("" otherwise); it comes before
//                             the 'waiting' of the first wait in that
//                             state, also where the screen is unchanged
//   'language' (code)         the page speaks another language ("ru",
//                             "en"), chosen with its button
//                             (page_words.js)
//   'record' (files, writes)  what the lab record holds before each wait:
//                             its number of files, its count of writes
//                             (record_events.js sends each new line of
//                             its CSV files as 'record-line')
//   'started' ()              a session began, the screen empty
//   'ended' (code, words)     the program ended with its exit code; words
//                             is the end line the page shows
//   'failed' (words)          a fault stopped the program; words is the
//                             end line the page shows
//
// A listener that throws is reported as any script error is, and the
// others and the program go on.
var bandgapEvents = (function () {
  const listeners = new Map();
  return Object.freeze({
    on: function (event, fn) {
      if (!listeners.has(event)) listeners.set(event, []);
      listeners.get(event).push(fn);
    },
    emit: function (event) {
      const args = Array.prototype.slice.call(arguments, 1);
      for (const fn of listeners.get(event) || []) {
        try {
          fn.apply(null, args);
        } catch (e) {
          setTimeout(function () { throw e; }, 0);
        }
      }
    },
  });
})();
