/*
 * Draws a run's readings, and the line through its two chosen points, as SVG text built up by
 * concatenation. The record's decimals become whole millionths, AxisOver picks a round scale for
 * each direction, and Axis::at maps a value to hundredths of a pixel, which Px writes out. No
 * floating point takes part from the parsed text to the written coordinate. SVG paints in document
 * order, so the ground and grid come first, then the readings, the line, and the chosen points
 * with their labels on top.
 */
#include "record/run_plot_svg.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "record/report_text.h"

namespace {

// Every length is in hundredths of a pixel, as whole numbers, so that the
// picture is the same on every build.
using Centi = std::int64_t;
// The picture is 680 by 440 pixels, and its framed area runs from x 76 to 654 and from y 44 to
// 376. The margins left over hold the tick labels and the axis names, so moving the frame moves
// the room for them too.
constexpr Centi kWidth = 68000;
constexpr Centi kHeight = 44000;
constexpr Centi kLeft = 7600;
constexpr Centi kRight = 65400;
constexpr Centi kTop = 4400;
constexpr Centi kBottom = 37600;
constexpr Centi kTick = 500;
constexpr int kMostTicks = 7;

// a / b rounded to the nearest, halves away from zero; b > 0.
std::int64_t Divided(std::int64_t a, std::int64_t b) {
  // Adding half the divisor before a truncating division rounds to the nearest: 5 / 2 gives (10 +
  // 2) / 4 = 3. Negative values are negated first and mirrored back, so -5 / 2 gives -3.
  return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

// Writes hundredths as pixels without needless zeros: 7600 is "76", 1250 is "12.5" and 1234 is
// "12.34". The sign is taken off first because -5 / 100 is 0 and would lose it; -5 comes out as
// "-0.05".
std::string Px(Centi v) {
  const bool negative = v < 0;
  const Centi m = negative ? -v : v;
  std::string out = (negative ? "-" : "") + std::to_string(m / 100);
  const Centi cents = m % 100;
  if (cents != 0) {
    out += '.';
    out += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
  }
  return out;
}

// A value in millionths with `decimals` decimals (its last digits zero).
std::string Label(std::int64_t v, int decimals) {
  // The fraction is padded to six digits before it is cut: 2900 with four decimals becomes
  // "002900", then "0.0029". Cutting loses nothing as long as `decimals` comes from the step that
  // the value is a multiple of.
  const bool negative = v < 0;
  const std::int64_t m = negative ? -v : v;
  std::string out = (negative ? "-" : "") + std::to_string(m / 1000000);
  if (decimals > 0) {
    std::string fraction = std::to_string(m % 1000000);
    fraction.insert(0, 6 - fraction.size(), '0');
    out += "." + fraction.substr(0, static_cast<std::size_t>(decimals));
  }
  return out;
}

// One axis: the values from lo to hi (millionths) over the pixels from
// `from` to `to`, ticked every `step`.
struct Axis {
  // hi must stay above lo, since at() divides by their difference, and both are multiples of step,
  // so that the tick loops end exactly on hi.
  std::int64_t lo = 0;
  std::int64_t hi = 1;
  std::int64_t step = 1;
  Centi from = 0;
  Centi to = 0;

  Centi at(std::int64_t v) const {
    // The product comes before the division to keep precision. Values under 10^12 in millionths,
    // times at most 57800, stay well inside 64 bits even when Divided doubles them. `to` may be
    // smaller than `from`, which turns the axis round.
    return from + Divided((v - lo) * (to - from), hi - lo);
  }
  // The decimals that every tick's value needs.
  int decimals() const {
    // Each trailing zero of the step saves one of the six decimals: a step of 500 (0.0005) loses
    // two and leaves 4. A step of a whole unit or more stops at 0.
    int d = 6;
    for (std::int64_t s = step; d > 0 && s % 10 == 0; s /= 10) --d;
    return d;
  }
};

// The axis over `values`: the smallest step of 1, 2 or 5 times a power of
// ten that ticks the range at most kMostTicks times, the ends on ticks
// beyond the values.
Axis AxisOver(const std::vector<std::int64_t>& values, Centi from, Centi to) {
  // `values` must not be empty, as both iterators are dereferenced below.
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  Axis axis;
  axis.from = from;
  axis.to = to;
  // Equal values would give a span of 0; taking at least 1 lets the search below settle on a step
  // of 1.
  const std::int64_t span = std::max<std::int64_t>(*high - *low, 1);
  for (std::int64_t power = 1;; power *= 10) {
    const std::int64_t steps[] = {power, 2 * power, 5 * power};
    // The candidates rise within a power and from one power to the next, so the first that fits is
    // the smallest. For 1/T from 0.0027 to 0.0034 the span is 700: a step of 100 gives 7 + 1 = 8
    // and fails, 200 gives 3 + 1 = 4 and is taken.
    const auto fits = std::find_if(
        std::begin(steps), std::end(steps),
        [&](std::int64_t s) { return span / s + 1 <= kMostTicks; });
    if (fits != std::end(steps)) {
      axis.step = *fits;
      break;
    }
  }
  const auto floorTo = [&](std::int64_t v) {
    // Integer division truncates towards zero, which for a negative value is upwards, so one is
    // taken off unless the value is on a tick. With a step of 500000, -8410000 gives -16, then
    // -17, and so -8500000.
    const std::int64_t q = v / axis.step;
    return (v % axis.step != 0 && v < 0 ? q - 1 : q) * axis.step;
  };
  axis.lo = floorTo(*low);
  axis.hi = floorTo(*high);
  // The upper end is rounded down first and raised when that falls short of the highest value. It
  // is also raised when both ends coincide, as for a single value, to keep the axis from having no
  // length.
  if (axis.hi < *high || axis.hi == axis.lo) axis.hi += axis.step;
  // A point on the frame is hard to see: a step more where one lies within
  // a tenth of a step of an end.
  const std::int64_t near = axis.step / 10;
  // Continuing with 2700 to 3400 in steps of 200: the ends are 2600 and 3400, the highest value
  // lies on its end, and that end moves to 3600. With a step under 10, `near` is 0 and neither end
  // moves.
  if (*low - axis.lo < near) axis.lo -= axis.step;
  if (axis.hi - *high < near) axis.hi += axis.step;
  return axis;
}

struct Point {
  std::int64_t invT;
  std::int64_t lnG;
};

std::string SvgText(Centi x, Centi y, std::string_view anchor,
                    std::string_view text, std::string_view extra = {}) {
  // `extra` goes into the tag as it is, so it must be ready-made attributes with a leading space;
  // only `text` is escaped. The anchor "start" is SVG's default and is left out.
  return "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\"" +
         (anchor == "start" ? std::string()
                            : " text-anchor=\"" + std::string(anchor) + "\"") +
         std::string(extra) + ">" + XmlEscaped(text) + "</text>\n";
}

std::string SvgLine(Centi x1, Centi y1, Centi x2, Centi y2,
                    std::string_view extra = {}) {
  return "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) +
         "\" y2=\"" + Px(y2) + "\"" + std::string(extra) + "/>\n";
}

}  // namespace

std::string RunPlotSvg(const RunSheet& run, const ReportWords& w) {
  std::vector<Point> readings;
  for (const TableRowText& row : run.table) {
    const auto x = Millionths(row.invT);
    const auto y = Millionths(row.lnG);
    // A row counts only when both of its values parse, so that a circle is not placed by half a
    // pair.
    if (x && y) readings.push_back({*x, *y});
  }
  // Returning here also guarantees AxisOver at least one value per axis.
  if (readings.empty()) return {};
  std::vector<Point> chosen;
  if (run.points.size() == 4) {
    for (std::size_t i = 0; i < 4; i += 2) {
      // The sheet stores each point as ln first and 1/T second, the reverse of the order in Point.
      const auto y = Millionths(run.points[i]);
      const auto x = Millionths(run.points[i + 1]);
      if (x && y) chosen.push_back({*x, *y});
    }
  }
  std::vector<std::int64_t> xs;
  std::vector<std::int64_t> ys;
  // The chosen points stretch the axes too, since they may lie outside the range of the readings.
  for (const auto* set : {&readings, &chosen}) {
    for (const Point& p : *set) {
      xs.push_back(p.invT);
      ys.push_back(p.lnG);
    }
  }
  const Axis x = AxisOver(xs, kLeft, kRight);
  // SVG's y grows downwards, so this axis runs from the bottom edge to the top one, and larger ln
  // G lands higher.
  const Axis y = AxisOver(ys, kBottom, kTop);

  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Px(kWidth) +
      "\" height=\"" + Px(kHeight) + "\" viewBox=\"0 0 " + Px(kWidth) + " " +
      Px(kHeight) +
      "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" "
      "font-size=\"13\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  // The line below is drawn from edge to edge and refers to this clip by its id, so the two names
  // must agree.
  svg += "<clipPath id=\"plot-area\"><rect x=\"" + Px(kLeft) + "\" y=\"" +
         Px(kTop) + "\" width=\"" + Px(kRight - kLeft) + "\" height=\"" +
         Px(kBottom - kTop) + "\"/></clipPath>\n";
  svg += SvgText(kWidth / 2, 2000, "middle", w.plot, " font-weight=\"bold\"");

  // The grid and the ticks, each labelled with its value.
  svg += "<g stroke=\"#999\" stroke-width=\"0.5\" stroke-dasharray=\"2 3\">\n";
  // The grid skips both ends, where the frame is drawn; the tick loops below include them.
  for (std::int64_t v = x.lo + x.step; v < x.hi; v += x.step)
    svg += SvgLine(x.at(v), kTop, x.at(v), kBottom);
  for (std::int64_t v = y.lo + y.step; v < y.hi; v += y.step)
    svg += SvgLine(kLeft, y.at(v), kRight, y.at(v));
  svg += "</g>\n<g stroke=\"#000\" stroke-width=\"1\">\n";
  for (std::int64_t v = x.lo; v <= x.hi; v += x.step)
    svg += SvgLine(x.at(v), kBottom, x.at(v), kBottom + kTick);
  for (std::int64_t v = y.lo; v <= y.hi; v += y.step)
    svg += SvgLine(kLeft - kTick, y.at(v), kLeft, y.at(v));
  svg += "</g>\n";
  for (std::int64_t v = x.lo; v <= x.hi; v += x.step) {
    svg += SvgText(x.at(v), kBottom + 1900, "middle", Label(v, x.decimals()),
                   " class=\"x-tick\"");
  }
  for (std::int64_t v = y.lo; v <= y.hi; v += y.step) {
    svg += SvgText(kLeft - 800, y.at(v) + 450, "end", Label(v, y.decimals()),
                   " class=\"y-tick\"");
  }
  svg += "<rect x=\"" + Px(kLeft) + "\" y=\"" + Px(kTop) + "\" width=\"" +
         Px(kRight - kLeft) + "\" height=\"" + Px(kBottom - kTop) +
         "\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.2\"/>\n";
  svg += SvgText(kRight, kBottom + 4200, "end", "1/T, " + std::string(w.perK),
                 " font-style=\"italic\"");
  svg += SvgText(kLeft, kTop - 1000, "start", "ln G", " font-style=\"italic\"");

  // The legend, low on the left, where ln G falling with 1/T leaves room.
  const Centi legendY = kBottom - 4000;
  svg += "<circle cx=\"" + Px(kLeft + 1600) + "\" cy=\"" + Px(legendY) +
         "\" r=\"3.5\"/>\n";
  svg += SvgText(kLeft + 2800, legendY + 450, "start", w.readings);

  svg += "<g class=\"readings\">\n";
  for (const Point& p : readings) {
    svg += "<circle cx=\"" + Px(x.at(p.invT)) + "\" cy=\"" + Px(y.at(p.lnG)) +
           "\" r=\"3.5\"/>\n";
  }
  svg += "</g>\n";

  // With both points parsed, chosen[i] matches run.points[2 * i] and the one after it, which the
  // labels rely on.
  if (chosen.size() == 2) {
    const Centi x1 = x.at(chosen[0].invT);
    const Centi y1 = y.at(chosen[0].lnG);
    const Centi x2 = x.at(chosen[1].invT);
    const Centi y2 = y.at(chosen[1].lnG);
    const std::string dashed =
        " stroke=\"#000\" stroke-width=\"1.5\" stroke-dasharray=\"9 5\"";
    if (x1 != x2) {
      // Across the whole area, cut at its frame.
      const auto at = [&](Centi px) {
        // The line is extended from whichever point is further left, which keeps the divisor
        // positive as Divided needs. With points at (200, 100) and (400, 300) pixels, the left
        // edge at 76 gives y = -24, above the frame, and the clip cuts it there.
        const bool rightward = x2 > x1;
        return rightward ? y1 + Divided((px - x1) * (y2 - y1), x2 - x1)
                         : y2 + Divided((px - x2) * (y1 - y2), x1 - x2);
      };
      svg += SvgLine(kLeft, at(kLeft), kRight, at(kRight),
                     dashed + " clip-path=\"url(#plot-area)\"");
    } else {
      // Points on the same x have no slope to extend, so the line just joins them.
      svg += SvgLine(x1, y1, x2, y2, dashed);
    }
    svg += SvgLine(kLeft + 800, legendY + 2000, kLeft + 2400, legendY + 2000,
                   dashed);
    svg += SvgText(kLeft + 2800, legendY + 2450, "start", w.line);

    const std::string names[] = {"1", "2"};
    svg += "<g class=\"chosen\" stroke=\"#000\" stroke-width=\"1.5\">\n";
    for (std::size_t i = 0; i < 2; ++i) {
      const Centi px = i == 0 ? x1 : x2;
      const Centi py = i == 0 ? y1 : y2;
      // The white fill hides the line and any reading under the marker, and the cross is drawn
      // over it afterwards.
      svg += "<circle cx=\"" + Px(px) + "\" cy=\"" + Px(py) +
             "\" r=\"6\" fill=\"#fff\"/>\n";
      svg += SvgLine(px - 900, py, px + 900, py);
      svg += SvgLine(px, py - 900, px, py + 900);
    }
    svg += "</g>\n";
    for (std::size_t i = 0; i < 2; ++i) {
      const Centi px = i == 0 ? x1 : x2;
      const Centi py = i == 0 ? y1 : y2;
      const bool rightHalf = px > (kLeft + kRight) / 2;
      const std::string label =
          "ln" + names[i] + " = " + Trimmed(run.points[2 * i]) + ";  1/T" +
          names[i] + " = " + Trimmed(run.points[2 * i + 1]);
      // Away from the line: above on the left, below on the right.
      svg += SvgText(
          rightHalf ? px - 1400 : px + 1400, rightHalf ? py + 2200 : py - 1000,
          rightHalf ? "end" : "start", label, " class=\"chosen-label\"");
    }
  }
  // This depends on the recorded Eg alone, so it is written even when no line was drawn. The upper
  // right corner is the one a falling line leaves free.
  if (!run.eg.empty()) {
    svg += SvgText(kRight - 1200, kTop + 2400, "end",
                   "Eg = " + run.eg + " " + std::string(w.eV),
                   " font-size=\"16\" font-weight=\"bold\"");
  }
  svg += "</svg>\n";
  return svg;
}
