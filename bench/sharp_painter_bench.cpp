// The web page's painter repainting the whole ln G plot of a typical run
// into a canvas of each size: whole numbers of device pixels per PC pixel
// and sizes between them (a laptop's 912 x 684, a phone's 1170 x 878), in
// device pixels a second, the figure that should not fall between whole
// scales.
#include <benchmark/benchmark.h>

#include "platform/web/sharp_painter.h"
#include "support/plot_rig.h"
#include "support/typical_road.h"

namespace {

const Framebuffer& TypicalPlot() {
  static const Framebuffer plot = PlotRig().plot(TypicalRoad());
  return plot;
}

void BM_RepaintPlot(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const Framebuffer& plot = TypicalPlot();
  SharpPainter painter;
  painter.resize(width, height);
  const PixelRect all{0, 0, plot.width, plot.height};
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    painter.paint(plot, all);
    benchmark::DoNotOptimize(painter.pixels());
  }
  state.counters["device_px"] =
      benchmark::Counter(static_cast<double>(width) * height,
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RepaintPlot)
    ->Args({640, 480})
    ->Args({1280, 960})
    ->Args({1920, 1440})
    ->Args({912, 684})
    ->Args({1170, 878})
    ->Args({1000, 750})
    ->Args({1600, 1200})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
