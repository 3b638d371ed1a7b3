// Encoding the plot of the typical run for the terminal: sixel, kitty and
// the symbol picture, each reported with the bytes it writes.
#include <benchmark/benchmark.h>

#include "platform/terminal/graphics_kitty.h"
#include "platform/terminal/graphics_sixel.h"
#include "platform/terminal/graphics_symbols.h"
#include "support/plot_rig.h"

namespace {

// The texts are kept beside the pixels because the symbol encoder takes both, while sixel and
// kitty take the frame alone.
struct Plot {
  Framebuffer frame;
  std::vector<SurfaceText> texts;
};

// The plot is drawn at the first call and kept until the process ends, so all the encoders work on
// the same picture and later calls only fetch it.
const Plot& TypicalPlot() {
  static const Plot plot = [] {
    PlotRig rig;
    Plot p;
    // Frame and texts are copied into p, since the rig is gone once the lambda returns.
    p.frame = rig.plot(TypicalRoad());
    p.texts = rig.graphics.lastTexts;
    return p;
  }();
  return plot;
}

// Times encode, which must return the whole output as a string. The counter holds the size of the
// last output, not a sum over the iterations.
template <class Encode>
void Measure(benchmark::State& state, Encode encode) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = encode();
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Sixel(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  Measure(state, [&] { return EncodeSixel(TypicalPlot().frame, scale); });
}
BENCHMARK(BM_Sixel)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_Kitty(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  Measure(state, [&] { return EncodeKitty(TypicalPlot().frame, scale); });
}
BENCHMARK(BM_Kitty)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_Symbols(benchmark::State& state) {
  // The casts are needed: range() yields 64-bit integers, which braces would refuse to narrow to
  // int.
  const SymbolOptions options{static_cast<int>(state.range(0)),
                              static_cast<int>(state.range(1)),
                              static_cast<SymbolStyle>(state.range(2)), false};
  Measure(state, [&] {
    return EncodeSymbols(TypicalPlot().frame, TypicalPlot().texts, options);
  });
}
// 80 x 24 and 200 x 60 cells; braille, sextants, half blocks.
BENCHMARK(BM_Symbols)
    ->Args({80, 24, 0})
    ->Args({200, 60, 0})
    ->Args({80, 24, 1})
    ->Args({80, 24, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
