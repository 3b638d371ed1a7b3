// How evenly the plot's strokes are shown, for the layout test and the
// sizes benchmark.
import { kPalette, readGoldenPlot } from './support.mjs';

// The widths of the strokes of the plot's glyphs and lines on a
// screenshot, in PC pixels, from the ink across each stroke: a stroke of
// n PC pixels must carry n PC pixels' worth of ink whatever its place, as
// it does when each PC pixel keeps one width. Only strokes with two PC
// pixels of black on either side, on a line whose neighbours have the same
// ink there, are measured, so that no other stroke's ink is counted.
// `fit`: { canvas: [width, height] in device px, box: { x, y } in CSS px,
// ratio: device px a CSS px }; the errors are in PC px.
export function strokeErrors(shot, fit) {
  const golden = readGoldenPlot();
  const fx = fit.canvas[0] / 640;
  const fy = fit.canvas[1] / 480;
  const left = Math.round(fit.box.x * fit.ratio);
  const top = Math.round(fit.box.y * fit.ratio);
  const ink = (c) => c !== 0;
  const errors = [];
  for (const across of [true, false]) {
    const length = across ? 640 : 480;
    const lines = across ? 480 : 640;
    const at = (line, i) => (across ? golden[line][i] : golden[i][line]);
    for (let line = 1; line < lines - 1; ++line) {
      for (let i = 2; i < length - 2; ++i) {
        if (!ink(at(line, i)) || ink(at(line, i - 1)) || ink(at(line, i - 2))) continue;
        let end = i;
        while (end < length && ink(at(line, end)) && at(line, end) === at(line, i)) ++end;
        if (end + 2 > length || ink(at(line, end)) || ink(at(line, end + 1))) continue;
        let same = true;
        for (let k = i - 2; k < end + 2 && same; ++k) {
          same = at(line - 1, k) === at(line, k) && at(line + 1, k) === at(line, k);
        }
        if (!same) continue;
        const colour = kPalette[at(line, i)];
        const channel = colour.indexOf(Math.max(...colour));
        const [f, g] = across ? [fx, fy] : [fy, fx];
        const middle = Math.floor((across ? top : left) + (line + 0.5) * g);
        const from = Math.floor((across ? left : top) + (i - 1) * f);
        const to = Math.ceil((across ? left : top) + (end + 1) * f);
        let sum = 0;
        for (let d = from; d < to; ++d) {
          const rgb = across ? shot.at(d, middle) : shot.at(middle, d);
          sum += rgb[channel] / colour[channel];
        }
        errors.push(Math.abs(sum / f - (end - i)));
        i = end;
      }
    }
  }
  return errors;
}
