#include "plot/ln_g_plot.h"

#include <cstdint>
#include <limits>

#include "console/cp866.h"

std::int32_t RoundHalfEven32(Extended v) {
  constexpr std::int32_t kOutOfRange = std::numeric_limits<std::int32_t>::min();
  if (IsNan(v)) return kOutOfRange;
  // Anything beyond these cannot round into 32 bits; the bounds also keep
  // the floor and the subtraction below exact.
  if (v < -2147483648.5L || v >= 2147483647.5L) return kOutOfRange;
  const Extended down = Floor(v);
  const Extended fraction = v - down;  // exact: both share one binade
  const bool up = fraction > 0.5L || (fraction == 0.5L &&
                                      static_cast<std::int64_t>(down) % 2 != 0);
  return static_cast<std::int32_t>(up ? down + 1 : down);
}

namespace {
// The plot's scales: x = 1000000 * 1/T - 2780, y = 1000 - 100 * ln G.
constexpr int kPixelsPerInvT = 1000000;
constexpr int kInvTOffset = 2780;
constexpr int kPixelsPerLnG = 100;
constexpr int kLnGOrigin = 1000;
}  // namespace

PlotPixel PlotPosition(const PlotPoint& point) {
  // Formed in 32 bits (wrapping, as the integer arithmetic of the screen
  // coordinates does), then cut to the 16 bits a pixel coordinate has.
  const auto low16 = [](std::int64_t v) {
    return static_cast<int>(
        static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)));
  };
  const std::int64_t x =
      RoundHalfEven32(point.invT * kPixelsPerInvT - kInvTOffset);
  const std::int64_t y =
      kLnGOrigin - std::int64_t{RoundHalfEven32(kPixelsPerLnG * point.lnG)};
  return {low16(x), low16(y)};
}

double PlotInvTAt(int x) {
  return static_cast<double>(x + kInvTOffset) / kPixelsPerInvT;
}

double PlotLnGAt(int y) {
  return static_cast<double>(kLnGOrigin - y) / kPixelsPerLnG;
}

void ShowLnGPlot(GraphSurface& surface, TextConsole& console,
                 const PlotWords& words, const std::vector<PlotPoint>& points,
                 const std::function<void()>& shown) {
  if (surface.open() != 0) {
    console.writeLine(cp866::FromUtf8(words.cannotOpen));
    // On: the first drawing below meets the closed surface and ends the
    // program with the not-open message, as the failure path requires.
  }
  const int maxX = surface.maxX();
  const int maxY = surface.maxY();

  // Axes and their arrows, in the colour the open set.
  surface.line(20, maxY - 200, 620, maxY - 200);
  surface.line(50, maxY - 10, 50, 10);
  surface.line(620, maxY - 200, 600, maxY - 195);
  surface.line(620, maxY - 200, 600, maxY - 205);
  surface.line(50, 10, 47, 30);
  surface.line(50, 10, 53, 30);
  surface.setTextStyle();
  surface.textAt(60, 20, cp866::FromUtf8(words.lnGAxis));
  surface.textAt(maxX - 40, maxY - 220, cp866::FromUtf8(words.invTAxis));

  // The scale. y ticks stand where y = 1000 - 100 ln G puts their values
  // (at MaxY = 479). The x ticks stand where the data's own mapping
  // x = 1000000/T - 2780 puts 0.00288 ... 0.00328, 80 pixels apart, so that
  // 1/T read off the axis is the 1/T of the line; 0.00280 would fall left
  // of the y axis, where no reading can be, and is left out.
  surface.setColour(9);
  for (int k = 0; k <= 5; ++k) {
    surface.line(45, maxY - 245 - 40 * k, 55, maxY - 245 - 40 * k);
  }
  for (int k = 0; k <= 5; ++k) {
    surface.line(100 + 80 * k, maxY - 205, 100 + 80 * k, maxY - 195);
  }
  static constexpr auto kYLabels = {
      cp866::Encode("7.66"), cp866::Encode("8.06"), cp866::Encode("8.46"),
      cp866::Encode("8.86"), cp866::Encode("9.26"), cp866::Encode("9.66")};
  int k = 0;
  for (const auto& label : kYLabels) {
    surface.textAt(5, maxY - 239 - 40 * k, label, -1, maxY - 245 - 40 * k);
    ++k;
  }
  static constexpr auto kXLabels = {
      cp866::Encode("0.00288"), cp866::Encode("0.00296"),
      cp866::Encode("0.00304"), cp866::Encode("0.00312"),
      cp866::Encode("0.00320"), cp866::Encode("0.00328")};
  k = 0;
  for (const auto& label : kXLabels) {
    surface.textAt(95 + 80 * k, maxY - 190, label, 100 + 80 * k);
    ++k;
  }

  // The readings as one broken line from the last (the hottest, upper
  // left) to the first. Fixed coordinates: they do not follow MaxY.
  if (!points.empty()) {
    const PlotPixel last = PlotPosition(points.back());
    surface.moveTo(last.x, last.y);
    for (std::size_t j = points.size() - 1; j-- > 0;) {
      const PlotPixel p = PlotPosition(points[j]);
      surface.lineTo(p.x, p.y);
    }
  }

  surface.setColour(12);
  surface.textAt(100, 400, cp866::FromUtf8(words.toEvaluation));

  if (shown) shown();
  console.readKeysUntilEsc();
  surface.close();
}
