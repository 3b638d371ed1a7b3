// The typical road through the exercise by keyboard, step by step, for the
// tests of the page's layout and of the plot's copy.
import { typeLine, waitFor, waitForRow } from './support.mjs';

export const kCurrentPrompt = '  Введите значение I в диапазоне от 3 до 10 mA';
export const kRepeatQuestion = 'для работы с другим значением тока I нажмите Enter';

// From the current's prompt to the table, which waits for Esc.
export async function roadToTable(page) {
  await typeLine(page, '5');
  await waitForRow(page, 1, '    введите температуру в °C в диапазоне от 25 до 80');
  for (let t = 25; t <= 80; t += 5) {
    await typeLine(page, String(t));
    if (t < 80) {
      await waitFor(page, (shown) => window.bandgapTest.rows[9].substr(34, 5) === shown,
        `${t}.00`);
      if (t > 25) {
        await waitFor(page, () => window.bandgapTest.rows[17]
          .startsWith('     продолжить ввод значений температуры'));
        await page.keyboard.press('Enter');
      }
    }
  }
  await waitForRow(page, 21, '     для продолжения работы нажмите Enter');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await waitForRow(page, 3, '     Введите значение "a" в mm:   "2.7"');
  await typeLine(page, '2.7');
  await waitForRow(page, 5, '     Введите значение "b" в mm:   "1.2"');
  await typeLine(page, '1.2');
  await waitForRow(page, 7, '     Введите значение "l" в mm:    "11.6"');
  await typeLine(page, '11.6');
  await waitForRow(page, 20, '         для вывода графика нажмите ESC');
}

// From the table to the plot.
export async function roadToPlot(page) {
  await roadToTable(page);
  await page.keyboard.press('Escape');
  await waitFor(page, () => window.bandgapTest.graphics);
}

// The band-gap entries after the plot, each step given to `between` (the
// step's name) before its key, up to the result; then the repeat question.
export async function roadFromPlot(page, between = async () => {}) {
  const steps = [
    ['plot', 'Escape', [5, '    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?']],
    ['question', 'y\n', [2, '  Введите значение ln1']],
    ['ln1', '9.6\n', [4, '  Введите значение 1/T1']],
    ['1/T1', '0.0029\n', [4, ' если вы уверены в набранном числе ДА-Y,Нет-N']],
    ['sure1', 'Y', [6, '  Введите значение ln2']],
    ['ln2', '7.8\n', [8, '  Введите значение 1/T2']],
    ['1/T2', '0.0033\n', [12, 'ширина запрещенной зоны Eg=  0.7758эВ']],
    // The second confirmation, answered with the same key as the first.
    ['result', 'Escape', [1, kRepeatQuestion]],
  ];
  for (const [name, keys, [row, text]] of steps) {
    await between(name);
    if (keys === 'Escape') await page.keyboard.press('Escape');
    else if (keys.endsWith('\n')) await typeLine(page, keys.slice(0, -1));
    else await page.keyboard.press(keys);
    if (name === '1/T2') await page.keyboard.press('y');
    await waitForRow(page, row, text);
  }
}
