// The web page's painter repainting the whole ln G plot of a typical run,
// and a text screen full of text, into a canvas of each size: whole
// numbers of device pixels per PC pixel and sizes between them (a laptop's
// 912 x 684, a phone's 1170 x 878), in device pixels a second, the figure
// that should not fall between whole scales.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/common/raster.h"
#include "platform/web/sharp_painter.h"
#include "support/plot_rig.h"
#include "support/typical_road.h"

namespace {

const Framebuffer& TypicalPlot() {
  static const Framebuffer plot = PlotRig().plot(TypicalRoad());
  return plot;
}

// Repaints all of `picture` at the benchmark's width and height.
void Repaint(benchmark::State& state, const Framebuffer& picture) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  SharpPainter painter;
  painter.resize(width, height);
  const PixelRect all{0, 0, picture.width, picture.height};
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    painter.paint(picture, all);
    benchmark::DoNotOptimize(painter.pixels());
  }
  state.counters["device_px"] =
      benchmark::Counter(static_cast<double>(width) * height,
                         benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RepaintPlot(benchmark::State& state) { Repaint(state, TypicalPlot()); }
BENCHMARK(BM_RepaintPlot)
    ->Args({640, 480})
    ->Args({1280, 960})
    ->Args({1920, 1440})
    ->Args({912, 684})
    ->Args({1170, 878})
    ->Args({1000, 750})
    ->Args({1600, 1200})
    ->Unit(benchmark::kMicrosecond);

// A text screen full of the kind of rows the readings' list shows, in the
// screen's usual colours: the text a key's Enter repaints.
const Framebuffer& FullTextScreen() {
  static const Framebuffer picture = [] {
    TextScreen screen;
    const std::string line =
        "    5.00           8.41           25.00          30.00           6.80";
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        TextCell& cell = screen.at(column, row);
        cell.ch = static_cast<std::uint8_t>(
            line[static_cast<std::size_t>(column - 1) % line.size()]);
        cell.fg = row % 3 == 0 ? 14 : 7;
        cell.bg = row % 5 == 0 ? 1 : 0;
      }
    }
    return RasterizeText(screen, false);
  }();
  return picture;
}

void BM_RepaintText(benchmark::State& state) {
  Repaint(state, FullTextScreen());
}
BENCHMARK(BM_RepaintText)
    ->Args({640, 400})
    ->Args({1280, 800})
    ->Args({912, 570})
    ->Args({1170, 731})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
