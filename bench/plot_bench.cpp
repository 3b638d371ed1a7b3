// Drawing the whole ln G plot of a typical run: open, axes, scale, labels,
// the broken line, the message, the wait (one Esc) and the close.
#include <benchmark/benchmark.h>

#include <vector>

#include "console/text_console.h"
#include "plot/graph_surface.h"
#include "plot/ln_g_plot.h"
#include "support/scripted_keys.h"
#include "support/typical_road.h"
#include "words/words.h"

namespace {

const Words& kWords = WordsFor(kDefaultLanguage);

// Nothing shown: the figures are the drawing's own work.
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

void BM_DrawPlot(benchmark::State& state) {
  ScriptedKeys keys;
  keys.key(27);
  NoText text;
  NoDisplay display;
  TextConsole console(keys, text);
  GraphSurface surface(console, display, kWords.plot.notOpen);
  const auto points = TypicalRoad();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    keys.rewind();
    ShowLnGPlot(surface, console, kWords.plot, points);
    benchmark::DoNotOptimize(surface.pixels().pixels.data());
  }
}
BENCHMARK(BM_DrawPlot)->Unit(benchmark::kMicrosecond);

// One line across the whole surface with both ends far outside it: the
// clipping must keep this at the cost of the pixels drawn.
void BM_ClippedLine(benchmark::State& state) {
  ScriptedKeys keys;
  NoText text;
  NoDisplay display;
  TextConsole console(keys, text);
  GraphSurface surface(console, display, kWords.plot.notOpen);
  surface.open();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    surface.line(-2000000000, -1000000000, 2000000000, 1000000000);
    benchmark::DoNotOptimize(surface.pixels().pixels.data());
  }
}
BENCHMARK(BM_ClippedLine)->Unit(benchmark::kMicrosecond);

}  // namespace
