// The page's own words in each language it speaks: its title, buttons,
// hints and labels around the program's screen (the screen's words are the
// program's). The language is ?lang= in the page's address, else the one
// last chosen in this browser, else Russian, whatever the browser's
// locale. An element of shell.html names its word by data-word (its text),
// data-word-title (its title) or data-word-label (its aria-label); a
// script shows bandgapWords.get(name). A new word is an entry under each
// language here, the same name in both, and its attribute or get() where
// it is shown.
var bandgapWords = (function () {
  const table = {
    ru: {
      title: 'Ширина запрещённой зоны полупроводника',
      about: 'Лабораторная работа: ширина запрещённой зоны Eg полупроводника по температурной зависимости проводимости',
      again: 'Новый сеанс',
      save: 'Сохранить результаты',
      guideToggle: 'Подсказка',
      guideToggleTitle: 'Подсказка под экраном: что спрошено и почему число не принято',
      endingHow: 'Новый сеанс — Enter или кнопка «Новый сеанс».',
      pointsTable: 'Таблица точек',
      plotPoints: 'Точки графика',
      // plot_reader.js: the plot's copy.
      plotCopyLabel: 'Копия графика ln G от 1/T: наведите указатель или коснитесь, чтобы ' +
        'прочитать координаты точки; с клавиатуры стрелки влево и вправо ведут от точки к ' +
        'точке таблицы, с Shift — на пиксель, Enter отмечает точку, Esc возвращает клавиши ' +
        'упражнению',
      tablePoint: 'Точка таблицы',
      report: 'Отчёт',
      reportTitle: 'Страница для сдачи по последнему прогону, готовая к печати',
      // course.js: the lines under the screen in a course.
      courseNotSent: 'Результаты не удалось передать в курс.',
      courseSessionNotSent: 'Этот сеанс в курс не передаётся: откройте работу в курсе снова.',
      courseReview: 'Просмотр попытки: результаты этого запуска в курс не передаются.',
      courseSecondWindow: 'Работа уже открыта в другом окне этой попытки; отсюда в курс ничего не передаётся.',
      courseOwnWindow: 'Работа продолжается в отдельном окне; отсюда в курс ничего не передаётся.',
      coursePopupBlocked: 'Окно не открылось: разрешите этому сайту всплывающие окна.',
      courseNotFound: 'Страница открыта во фрейме, но курс не найден: результаты в курс не передаются.',
      courseSmall: 'Окно курса мало для чёткого экрана.',
      courseOpenWindow: 'Открыть в отдельном окне',
    },
    en: {
      title: 'Band gap of a semiconductor',
      about: 'Laboratory exercise: the band gap Eg of a semiconductor from the temperature dependence of its conductivity',
      again: 'New session',
      save: 'Save the results',
      guideToggle: 'Guide',
      guideToggleTitle: 'The guide under the screen: what is asked and why a number was refused',
      endingHow: 'A new session: Enter or the button "New session".',
      pointsTable: 'Table of the points',
      plotPoints: 'The plot\'s points',
      plotCopyLabel: 'A copy of the plot of ln G against 1/T: point or touch to read a ' +
        'point\'s values; from the keyboard the left and right arrows go from one point of ' +
        'the table to the next, with Shift by a pixel, Enter marks the point, Esc gives the ' +
        'keys back to the exercise',
      tablePoint: 'Point of the table',
      report: 'Report',
      reportTitle: 'The page to hand in for the latest run, ready to print',
      courseNotSent: 'The results could not be sent to the course.',
      courseSessionNotSent: 'This session is not sent to the course: open the exercise from the course again.',
      courseReview: 'Review: the results of this launch are not sent to the course.',
      courseSecondWindow: 'The exercise is already open in another window of this attempt; nothing is sent to the course from here.',
      courseOwnWindow: 'The exercise goes on in its own window; nothing is sent to the course from here.',
      coursePopupBlocked: 'The window did not open: allow pop-ups for this site.',
      courseNotFound: 'The page is in a frame, but no course was found: the results are not sent to a course.',
      courseSmall: 'The course\'s frame is too small for a sharp screen.',
      courseOpenWindow: 'Open in a window of its own',
    },
  };
  const kRemembered = 'bandgap-language';

  function known(code) {
    return typeof code === 'string' && Object.prototype.hasOwnProperty.call(table, code);
  }

  // Storage can be refused (a file:// page in some engines, private modes):
  // the choice then lasts as long as the page.
  function remembered() {
    try {
      return localStorage.getItem(kRemembered);
    } catch (e) {
      return null;
    }
  }

  function initial() {
    const asked = new URLSearchParams(location.search).get('lang');
    if (known(asked)) return asked;
    const kept = remembered();
    return known(kept) ? kept : 'ru';
  }

  let language = initial();

  function get(name) {
    return table[language][name];
  }

  // Puts the words of the chosen language into the page's marked elements.
  function apply() {
    document.documentElement.lang = language;
    document.title = get('title');
    document.querySelectorAll('[data-word]').forEach(function (e) {
      e.textContent = get(e.dataset.word);
    });
    document.querySelectorAll('[data-word-title]').forEach(function (e) {
      e.title = get(e.dataset.wordTitle);
    });
    document.querySelectorAll('[data-word-label]').forEach(function (e) {
      e.setAttribute('aria-label', get(e.dataset.wordLabel));
    });
  }

  apply();
  return {
    get: get,
    language: function () { return language; },
  };
})();
