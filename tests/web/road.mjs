// The typical road through the exercise by keys, what its screens show on
// the way and the plot's pictures checked against the golden one: shared by
// the page's tests in every engine, which take it step by step.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import {
  decodePng, kPalette, kPatience, pagePath, press, readGoldenPlot, rows, sourceDir, typeLine,
  waitFor, waitForRow,
} from './support.mjs';

// The program's words in every language, as its table has them: the build
// writes them beside the page (words.json), each text by its name with its
// column and row where the screen places it.
export const kWords = JSON.parse(readFileSync(join(dirname(pagePath), 'words.json'), 'utf8'));
const ru = kWords.ru;

// A text as its row reads: after the blanks before its column (`column`,
// where the table leaves its place to the screen), without trailing blanks.
export function shownAt(word, column = word.column) {
  return (' '.repeat(column - 1) + word.text).trimEnd();
}
// The column of the points' prompts, which the table leaves to the screen.
const kPointColumn = 2;

export const kCurrentPrompt = shownAt(ru['mainLoop.currentPrompt']);
export const kTemperaturePrompt = shownAt(ru['temperatures.prompt']);
export const kRepeatQuestion = ru['mainLoop.anotherRun'].text;
export const kEgRow = `${ru['bandGap.result'].text}  0.7758${ru['bandGap.resultUnit'].text}`;
export const kTableRows = [
  '25.000000.......2129.190818...298.000000....0.003356.......7.663497',
  '30.000000.......2631.970592...303.000000....0.003300.......7.875488',
  '35.000000.......3231.158853...308.000000....0.003247.......8.080596',
  '40.000000.......3940.847848...313.000000....0.003195.......8.279151',
  '45.000000.......4776.495221...318.000000....0.003145.......8.471462',
  '50.000000.......5754.972847...323.000000....0.003096.......8.657820',
  '55.000000.......6894.610117...328.000000....0.003049.......8.838495',
  '60.000000.......8215.231317...333.000000....0.003003.......9.013745',
  '65.000000.......9738.186842...338.000000....0.002959.......9.183810',
  '70.000000.......11486.378047...343.000000....0.002915.......9.348917',
  '75.000000.......13484.275603...348.000000....0.002874.......9.509280',
  '80.000000.......15757.931290...353.000000....0.002833.......9.665099'];

// The CSV lines of the table the screen showed as `shownRows`.
export function tableLines(shownRows) {
  const quantities = ['t', 'G', 'T', '1/T', 'lnG'];
  const units = ['°C', '1/(Ohm*m)', 'K', '1/K', ''];
  return shownRows.flatMap((row, j) => row.split(/\.\.+/).map((value, c) =>
    `table,${j + 1},${quantities[c]},${value},${units[c]}`));
}

// The PC pixels of `picture` (at(x, y) -> [r, g, b] for 640 x 480 PC
// pixels) that differ from the plot's golden picture.
export function differencesFromTheGoldenPlot(picture) {
  const golden = readGoldenPlot();
  const wrong = [];
  for (let y = 0; y < 480; ++y) {
    for (let x = 0; x < 640; ++x) {
      const got = picture.at(x, y);
      if (got.some((v, i) => v !== kPalette[golden[y][x]][i])) wrong.push([x, y, got]);
    }
  }
  return wrong;
}

// The device pixels of PC pixel `p`'s block at `factor` device pixels a PC
// pixel that lie wholly inside it: the first and the last.
function inside(p, factor) {
  return [Math.ceil(p * factor), Math.ceil((p + 1) * factor) - 1];
}

// The plot as shown (a decoded screenshot of the canvas) as 640 x 480 PC
// pixels that must each be one colour: a picture that is shifted, blurred
// or scaled by another factor has corners of other colours and fails.
export function shownPlot(shot) {
  const fx = shot.width / 640;
  const fy = shot.height / 480;
  if (fx < 1 || fy < 1) throw new Error(`plot shown at ${shot.width} x ${shot.height}`);
  return {
    at(x, y) {
      const [left, right] = inside(x, fx);
      const [top, bottom] = inside(y, fy);
      const colour = shot.at(left, top);
      const other = shot.at(right, bottom);
      // Two colours in one block: none of the palette's.
      return colour.every((v, i) => v === other[i]) ? colour : [-1, -1, -1];
    },
  };
}

// Checks the plot as shown, PC pixel for PC pixel the golden one, on the
// canvas's pictures that `shoot` takes (decoded screenshots): the engine
// composes the canvas's new picture in its own time.
export async function assertPlotShown(shoot) {
  const end = Date.now() + kPatience;
  let wrong;
  do {
    wrong = differencesFromTheGoldenPlot(shownPlot(await shoot()));
  } while (wrong.length > 0 && Date.now() < end);
  assert.equal(wrong.length, 0,
    `${wrong.length} PC pixels differ, first ${JSON.stringify(wrong.slice(0, 5))}`);
}

// Checks the record's files (name -> bytes) saved at the typical road's
// result.
export function assertTypicalRecord(files) {
  assert.deepEqual([...files.keys()], ['run-001.csv', 'run-001.html', 'run-001.png',
    'run-001.svg', 'run-001.xlsx']);
  // The report: the page to hand in with Eg, the plot, the spreadsheet.
  assert.match(files.get('run-001.html').toString('utf8'), /<p class="result">Eg = 0\.7758 эВ<\/p>/);
  assert.match(files.get('run-001.svg').toString('utf8'), /^<svg /);
  assert.equal(files.get('run-001.xlsx').subarray(0, 4).toString('latin1'), 'PK\x03\x04');
  const csv = files.get('run-001.csv').toString('utf8').split('\n');
  assert.deepEqual(csv.slice(0, 4), ['section,n,quantity,value,unit',
    'run,,I,5.000000,mA', 'reading,1,t,25.00,°C', 'reading,1,U,8.41,V']);
  assert.equal(csv.filter((line) => line.startsWith('reading,')).length, 24);
  assert.deepEqual(csv.filter((line) => line.startsWith('table,')), tableLines(kTableRows));
  assert.deepEqual(csv.slice(-3), ['points,,1/T2,0.003300,1/K', 'result,,Eg,0.7758,eV', '']);
  const recorded = decodePng(files.get('run-001.png'));
  assert.deepEqual([recorded.width, recorded.height], [640, 480]);
  assert.deepEqual(differencesFromTheGoldenPlot(recorded).slice(0, 5), []);
}

// From the current's prompt to the table, which waits for Esc. `at` is
// given the name of each screen on the way, while the program waits for a
// key: 'temperature' (the current taken), 'reading' (each reading but the
// last), 'readings' (all taken), 'table'.
export async function roadToTable(page, { current = 5, at = async () => {} } = {}) {
  await waitForRow(page, 2, kCurrentPrompt);
  await typeLine(page, String(current));
  await waitForRow(page, 1, kTemperaturePrompt);
  await at('temperature');
  for (let t = 25; t <= 80; t += 5) {
    await typeLine(page, String(t));
    if (t < 80) {
      // Each reading shows at the top of the list; from the second on,
      // with the question whether to go on under it.
      await waitFor(page, ([shown, asks, goOn]) => window.bandgapTest.rows[9].substr(34, 5) === shown &&
        (!asks || window.bandgapTest.rows[17].startsWith(goOn)),
      [`${t}.00`, t > 25, shownAt(ru['temperatures.goOnQuestion'])]);
      await at('reading');
      if (t > 25) await press(page, 'Enter');
    }
  }
  await waitForRow(page, 21, shownAt(ru['temperatures.seriesDone']));
  await at('readings');
  await press(page, 'Enter');
  await press(page, 'Enter');
  for (const [name, value] of [['promptA', '2.7'], ['promptB', '1.2'], ['promptL', '11.6']]) {
    const prompt = ru[`dimensions.${name}`];
    await waitForRow(page, prompt.row, shownAt(prompt));
    await typeLine(page, value);
  }
  await waitForRow(page, 20, shownAt(ru['table.toPlot']));
  await at('table');
}

// From the current's prompt to the plot, with roadToTable's options.
export async function roadToPlot(page, options) {
  await roadToTable(page, options);
  await press(page, 'Escape');
  // The program runs only between the page's events: once the hook sees
  // the graphics, the plot is drawn and the program waits for a key; the
  // canvas shows it from the next frame on.
  await waitFor(page, () => window.bandgapTest.graphics && window.bandgapTest.painted);
}

// The band-gap entries after the plot, each step given to `between` (the
// step's name) before its key, up to the result; then the repeat question,
// unless `toResult`. The result's row is `eg`, or any Eg when that is null
// (another current's).
export async function roadFromPlot(page, between = async () => {},
  { eg = kEgRow, toResult = false } = {}) {
  const point = (name) => shownAt(ru[`bandGap.${name}`], kPointColumn);
  const steps = [
    ['plot', 'Escape', [5, shownAt(ru['bandGap.question'])]],
    ['question', 'y\n', [2, point('ln1Prompt')]],
    ['ln1', '9.6\n', [4, point('invT1Prompt')]],
    ['1/T1', '0.0029\n', [4, point('confirm')]],
    ['sure1', 'Y', [6, point('ln2Prompt')]],
    ['ln2', '7.8\n', [8, point('invT2Prompt')]],
    ['1/T2', '0.0033\n', [12, eg]],
    ['result', 'Escape', [1, kRepeatQuestion]],
  ];
  for (const [name, keys, [row, text]] of steps) {
    if (name === 'result' && toResult) return;
    await between(name);
    if (keys.endsWith('\n')) await typeLine(page, keys.slice(0, -1));
    else await press(page, keys);
    // The second confirmation, answered with the same key as the first.
    if (name === '1/T2') await press(page, 'y');
    if (text === null) {
      await waitFor(page, ([r, start]) => window.bandgapTest.rows[r - 1].startsWith(start),
        [row, ru['bandGap.result'].text]);
    } else {
      await waitForRow(page, row, text);
    }
  }
}

// The scripted student's walk as a golden file under tests/ holds it
// (tests/support/walk_screens.h): each step's keys with the screen the
// program shows when they are due, its rows without trailing blanks and
// without the blank rows after the last, or '(graphics)\n' on the plot.
export function goldenWalk(name) {
  const text = readFileSync(join(sourceDir, 'tests', name), 'utf8');
  const steps = [];
  for (const line of text.replace(/\n$/, '').split('\n')) {
    const head = /^== step \d+ (\{.*\})$/.exec(line);
    if (head) steps.push({ ...JSON.parse(head[1]), screen: '' });
    else steps.at(-1).screen += `${line}\n`;
  }
  return steps;
}

// The page's screen in the golden file's form.
function normalScreen(shown) {
  const kept = [...shown];
  while (kept.length > 0 && kept.at(-1) === '') kept.pop();
  return kept.map((row) => `${row}\n`).join('');
}

// Types a step's keys: "\r" as Enter, "\x1b" as Esc, the rest as text.
async function sendKeys(page, keys) {
  for (const piece of keys.match(/\r|\x1b|[^\r\x1b]+/g) ?? []) {
    if (piece === '\r') await press(page, 'Enter');
    else if (piece === '\x1b') await press(page, 'Escape');
    else await (page.keyboard ? page.keyboard.type(piece) : page.type(piece));
  }
}

// Plays `steps` (goldenWalk) on the page: each step's keys once the
// screen is the step's, the plot once it is painted; `between` is given
// each step before its keys.
export async function followGolden(page, steps, between = async () => {}) {
  for (const [i, step] of steps.entries()) {
    if (step.screen === '(graphics)\n') {
      await waitFor(page, () => window.bandgapTest.graphics && window.bandgapTest.painted);
    } else {
      try {
        await waitFor(page, (expected) => {
          if (!window.bandgapTest) return false;
          const kept = [...window.bandgapTest.rows];
          while (kept.length > 0 && kept.at(-1) === '') kept.pop();
          return kept.map((row) => `${row}\n`).join('') === expected;
        }, step.screen);
      } catch (e) {
        throw new Error(`step ${i + 1} ("${step.shows}"): the screen is not\n${step.screen}` +
          `but\n${normalScreen(await rows(page).catch(() => []))}`);
      }
    }
    await between(step);
    await sendKeys(page, step.keys);
  }
}
