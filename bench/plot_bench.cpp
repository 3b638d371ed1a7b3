// Drawing the whole ln G plot of a typical run: open, axes, scale, labels,
// the broken line, the message, the wait (one Esc) and the close.
#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>

#include "console/key_source.h"
#include "console/real_value.h"
#include "console/text_console.h"
#include "plot/graph_surface.h"
#include "plot/ln_g_plot.h"

namespace {

class EscKeys : public KeySource {
 public:
  KeyEvent readKey() override { return KeyEvent::character(27); }
};

class NoText : public TextPresenter {
 public:
  void presentText(const TextScreen&) override {}
};

class NoDisplay : public SurfacePresenter {
 public:
  int enterGraphics() override { return 0; }
  void presentSurface(const Framebuffer& pixels,
                      const std::vector<SurfaceText>&) override {
    benchmark::DoNotOptimize(pixels.pixels.data());
  }
  void leaveGraphics() override {}
};

std::vector<PlotPoint> TypicalRoad() {
  std::vector<PlotPoint> points;
  for (int t = 25; t <= 80; t += 5) {
    const Extended TK = t + 273;
    const Extended Gm = std::exp(-3828.3L / TK) * 808000;
    const Extended lnG = std::log(1000 * Gm * (11.6L / (2.7L * 1.2L)) / 3.58L);
    points.push_back(
        {RealValue::store(1 / TK).value(), RealValue::store(lnG).value()});
  }
  return points;
}

void BM_DrawPlot(benchmark::State& state) {
  EscKeys keys;
  NoText text;
  NoDisplay display;
  TextConsole console(keys, text);
  GraphSurface surface(console, display);
  const auto points = TypicalRoad();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    ShowLnGPlot(surface, console, points);
    benchmark::DoNotOptimize(surface.pixels().pixels.data());
  }
}
BENCHMARK(BM_DrawPlot)->Unit(benchmark::kMicrosecond);

// One line across the whole surface with both ends far outside it: the
// clipping must keep this at the cost of the pixels drawn.
void BM_ClippedLine(benchmark::State& state) {
  EscKeys keys;
  NoText text;
  NoDisplay display;
  TextConsole console(keys, text);
  GraphSurface surface(console, display);
  surface.open();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    surface.line(-2000000000, -1000000000, 2000000000, 1000000000);
    benchmark::DoNotOptimize(surface.pixels().pixels.data());
  }
}
BENCHMARK(BM_ClippedLine)->Unit(benchmark::kMicrosecond);

}  // namespace
