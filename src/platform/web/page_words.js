// The page's own words in each language it speaks: its title, buttons,
// hints, labels and end lines around the program's screen (the screen's
// words are the program's). They are page_words.json, which the build puts
// before this script as bandgapPageWordTable; a new word is an entry under
// every language there, the same name in each. An element of shell.html
// names its word by data-word (its text), data-word-title (its title) or
// data-word-label (its aria-label); a script shows
// bandgapWords.get(name, { field: value }), whose {field}s are filled in,
// and shows it again on the event 'language'.
//
// The language is ?lang= in the page's address, else the one last chosen
// in this browser, else the page's own (data-language of its <html>:
// Russian, or the one a course's package was made for), whatever the
// browser's locale. The language button beside the page's other buttons
// switches to the other one, remembers it and emits 'language' (code).
var bandgapWords = (function () {
  const table = bandgapPageWordTable;
  const codes = Object.keys(table);
  const kRemembered = 'bandgap-language';

  function known(code) {
    return typeof code === 'string' && codes.indexOf(code) >= 0;
  }

  function initial() {
    const asked = new URLSearchParams(location.search).get('lang');
    if (known(asked)) return asked;
    const kept = bandgapMemory.get(kRemembered);
    if (known(kept)) return kept;
    const own = document.documentElement.dataset.language;
    return known(own) ? own : 'ru';
  }

  let language = initial();

  function wordIn(code, name, values) {
    const word = table[code][name];
    return word.replace(/\{(\w+)\}/g, function (all, field) {
      return values && field in values ? String(values[field]) : all;
    });
  }
  function get(name, values) {
    return wordIn(language, name, values);
  }

  const button = document.createElement('button');
  button.id = 'language';
  button.addEventListener('click', function () {
    choose(button.lang);
  });
  // On the line under the screen, after its text: a phone held upright
  // has no room for another row of buttons.
  const status = document.getElementById('status');
  status.parentNode.insertBefore(button, status.nextSibling);

  // The words of the chosen language in the page's marked elements; the
  // button shows the other language's code and names it in that
  // language's own words (marked with its lang); its title says what it
  // does in the page's. The code keeps the row of buttons one row on a
  // phone. Each is set only where it changes something (page_dom.js): the
  // page's own words are those of its language, and an element left alone
  // costs the page's first layout nothing.
  function apply() {
    bandgapDom.setProperty(document.documentElement, 'lang', language);
    bandgapDom.setProperty(document, 'title', get('title'));
    document.querySelectorAll('[data-word]').forEach(function (e) {
      bandgapDom.setText(e, get(e.dataset.word));
    });
    document.querySelectorAll('[data-word-title]').forEach(function (e) {
      bandgapDom.setProperty(e, 'title', get(e.dataset.wordTitle));
    });
    document.querySelectorAll('[data-word-label]').forEach(function (e) {
      bandgapDom.setAttribute(e, 'aria-label', get(e.dataset.wordLabel));
    });
    const other = codes[(codes.indexOf(language) + 1) % codes.length];
    button.lang = other;
    button.textContent = wordIn(other, 'languageCode');
    // The name read out holds the code shown, as a spoken command finds it.
    button.setAttribute('aria-label',
      wordIn(other, 'languageCode') + ', ' + wordIn(other, 'languageName'));
    button.title = get('otherLanguage');
  }

  function choose(code) {
    if (!known(code) || code === language) return;
    language = code;
    bandgapMemory.set(kRemembered, code);
    apply();
    bandgapEvents.emit('language', code);
  }

  apply();
  return Object.freeze({
    get: get,
    language: function () { return language; },
    choose: choose,
    // For a script that marks elements of its own after this one ran.
    apply: apply,
  });
})();
