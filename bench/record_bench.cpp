// The cost of the lab record: every call one whole run makes (the current,
// twelve readings, the dimensions, twelve table rows, the plot, Eg) on a
// real folder, each CSV version written beside and renamed; the plot's PNG
// alone; and, for scale, one full repaint of a text screen in the
// terminal, the update the record rides along with.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/key_source.h"
#include "console/text_console.h"
#include "platform/common/directory_sink.h"
#include "platform/common/lab_record.h"
#include "platform/common/png_image.h"
#include "platform/terminal/screen_renderer.h"
#include "plot/graph_surface.h"
#include "plot/ln_g_plot.h"

namespace {

namespace fs = std::filesystem;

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
  void presentSurface(const Framebuffer&,
                      const std::vector<SurfaceText>&) override {}
  void leaveGraphics() override {}
};

// The typical road's plot, as the surface holds it.
Framebuffer TypicalPlot() {
  EscKeys keys;
  NoText text;
  NoDisplay display;
  TextConsole console(keys, text);
  GraphSurface surface(console, display);
  std::vector<PlotPoint> points;
  for (int t = 25; t <= 80; t += 5) {
    const Extended TK = t + 273;
    const Extended Gm = std::exp(-3828.3L / TK) * 808000;
    const Extended lnG = std::log(1000 * Gm * (11.6L / (2.7L * 1.2L)) / 3.58L);
    points.push_back(
        {RealValue::store(1 / TK).value(), RealValue::store(lnG).value()});
  }
  Framebuffer plot;
  ShowLnGPlot(surface, console, points, [&] { plot = surface.pixels(); });
  return plot;
}

void RecordOneRun(LabRecord& record, const Framebuffer& plot) {
  record.runStarted(RealValue::store(5));
  for (int k = 1; k <= 12; ++k) {
    record.readingTaken(k, std::to_string(20 + 5 * k) + ".00", "8.41");
  }
  record.dimensionsAccepted(RealValue::store(2.7L), RealValue::store(1.2L),
                            RealValue::store(11.6L));
  record.tableShown(std::vector<TableRowText>(
      12, {"25.000000", "2129.190818", "298.000000", "0.003356", "7.663497"}));
  record.plotShown(plot);
  record.bandGapEvaluated({RealValue::store(9.6L), RealValue::store(0.0029L),
                           RealValue::store(7.8L), RealValue::store(0.0033L)},
                          "  0.7758");
}

void BM_RecordWholeRun(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path folder = fs::path(tmp != nullptr ? tmp : "/tmp") /
                          ("bandgap-record-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const Framebuffer plot = TypicalPlot();
  DirectorySink sink(folder.string());
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    LabRecord record(sink);
    RecordOneRun(record, plot);
    state.PauseTiming();
    for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    state.ResumeTiming();
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_RecordWholeRun)->Unit(benchmark::kMicrosecond);

void BM_PlotPng(benchmark::State& state) {
  const Framebuffer plot = TypicalPlot();
  std::size_t size = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    const std::string png = EncodePng(plot);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PlotPng)->Unit(benchmark::kMicrosecond);

void BM_TextScreenRepaint(benchmark::State& state) {
  TextScreen screen;
  for (auto& cell : screen.cells) {
    cell.ch =
        static_cast<std::uint8_t>(0xA0 + (&cell - screen.cells.data()) % 32);
  }
  ScreenRenderer renderer;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    renderer.invalidate();
    const std::string out = renderer.render(screen, 80, 25);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_TextScreenRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
