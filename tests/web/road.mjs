// The typical road through the exercise, what its screens show on the way
// and the plot's pictures checked against the golden one: shared by the
// page's tests in every engine.
import { kPalette, kPatience, readGoldenPlot } from './support.mjs';

export const kCurrentPrompt = '  Введите значение I в диапазоне от 3 до 10 mA';
export const kTemperaturePrompt = '    введите температуру в °C в диапазоне от 25 до 80';
export const kEgRow = 'ширина запрещенной зоны Eg=  0.7758эВ';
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

// Waits until row `row` (1..25) of the text screen reads `text`.
export async function waitForRow(page, row, text) {
  try {
    await page.waitFor(([r, t]) => !!window.bandgapTest &&
      window.bandgapTest.rows[r - 1] === t, [row, text]);
  } catch (e) {
    const screen = await page.evaluate(() => window.bandgapTest.rows).catch(() => []);
    throw new Error(`row ${row} never read "${text}" within ${kPatience} ms; the screen:\n` +
      screen.map((s, i) => `${String(i + 1).padStart(2)}|${s}`).join('\n'));
  }
}

async function typeLine(page, text) {
  await page.type(text);
  await page.press('Enter');
}

// The road by keys from the first prompt to Eg; `atTable` and `atPlot` look
// at the table and the plot on the way, while the program waits for a key.
export async function typicalRoad(page, { atTable, atPlot }) {
  await waitForRow(page, 2, kCurrentPrompt);
  await typeLine(page, '5');
  await waitForRow(page, 1, kTemperaturePrompt);
  for (let t = 25; t <= 80; t += 5) {
    await typeLine(page, String(t));
    if (t === 25) {
      await waitForRow(page, 10, '    5.00           8.41           25.00');
    } else if (t < 80) {
      // Each reading shows at the top of the list, with the question under it.
      await page.waitFor((shown) => window.bandgapTest.rows[9].substr(34, 5) === shown &&
        window.bandgapTest.rows[17].startsWith('     продолжить ввод значений температуры'),
      `${t}.00`);
      await page.press('Enter');
    }
  }
  await waitForRow(page, 21, '     для продолжения работы нажмите Enter');
  await page.press('Enter');
  await page.press('Enter');
  await waitForRow(page, 3, '     Введите значение "a" в mm:   "2.7"');
  await typeLine(page, '2.7');
  await waitForRow(page, 5, '     Введите значение "b" в mm:   "1.2"');
  await typeLine(page, '1.2');
  await waitForRow(page, 7, '     Введите значение "l" в mm:    "11.6"');
  await typeLine(page, '11.6');
  await waitForRow(page, 20, '         для вывода графика нажмите ESC');
  await atTable();
  await page.press('Escape');
  // The program runs only between the page's events: once the hook sees
  // the graphics, the plot is drawn and the program waits for a key.
  await page.waitFor(() => window.bandgapTest.graphics);
  await atPlot();
  await page.press('Escape');
  await waitForRow(page, 5, '    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?');
  await typeLine(page, 'y');
  await waitForRow(page, 2, '  Введите значение ln1');
  await typeLine(page, '9.6');
  await waitForRow(page, 4, '  Введите значение 1/T1');
  await typeLine(page, '0.0029');
  await waitForRow(page, 4, ' если вы уверены в набранном числе ДА-Y,Нет-N');
  await page.press('Y');
  await waitForRow(page, 6, '  Введите значение ln2');
  await typeLine(page, '7.8');
  await waitForRow(page, 8, '  Введите значение 1/T2');
  await typeLine(page, '0.0033');
  await page.press('y');
  await waitForRow(page, 12, kEgRow);
}
