// The lab record's lines as the program writes them, each read and parsed
// once, for the parts of the page that follow the runs (the screen reader's
// plot table and result, the report to a course): on the page's 'record'
// event the new lines of the record's CSV files go out on the page's
// events, in the order they were written, as
//
//   'record-line' ({ run, section, n, quantity, value, unit })
//       run is the run's number as the file's name has it, in digits
//       without leading zeros ("1", "1000"); the other fields are the
//       line's own (section,n,quantity,value,unit), n and unit possibly "".
(function () {
  // run-001.csv to run-999.csv, then a letter for how many digits follow
  // (run-a1000.csv, run-b10000.csv, a z before it for every 25 digits
  // more), or digits alone of any length.
  const kCsvName = /^run-(?:z*[a-y])?(\d+)\.csv$/;

  // The lines already sent, by file name; a CSV's first line is its header.
  const sent = new Map();

  function runOf(name) {
    const m = kCsvName.exec(name);
    return m ? m[1].replace(/^0+(?=\d)/, '') : null;
  }

  // The new lines of file `index`, or null when it has none.
  function newLines(index, name) {
    const lines = UTF8ToString(Module['_bandgap_record_text'](index)).split('\n');
    // The last element is what follows the final newline: nothing yet.
    const from = sent.get(name) || 1;
    if (from >= lines.length - 1) return null;
    sent.set(name, lines.length - 1);
    return lines.slice(from, lines.length - 1);
  }

  // The record's count of writes when it was last read: a wait after a key
  // that wrote nothing reads nothing.
  let readWrites = -1;

  bandgapEvents.on('record', function (files, writes) {
    if (writes === readWrites) return;
    readWrites = writes;
    // The files come in the order of their names, which is the order of
    // the runs, and only the newest run is still written: from the last
    // file back to the first CSV without a new line.
    const found = [];
    for (let i = files - 1; i >= 0; --i) {
      const name = UTF8ToString(Module['_bandgap_record_name'](i));
      const run = runOf(name);
      if (run === null) continue;
      const lines = newLines(i, name);
      if (lines === null) break;
      found.unshift({ run: run, lines: lines });
    }
    for (const file of found) {
      for (const line of file.lines) {
        const [section, n, quantity, value, unit] = line.split(',');
        bandgapEvents.emit('record-line', {
          run: file.run, section: section, n: n, quantity: quantity, value: value, unit: unit,
        });
      }
    }
  });
})();
