// One whole headless run from the current entry to the results table: the
// current, twelve readings, the nominal dimensions, the derived quantities
// and the table screen. The keys run out at the table's wait for Esc,
// which ends the program like Ctrl-Break. Also one whole pass of the main
// loop, through the plot and Eg to Esc at the repeat-or-exit question.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "control/program.h"
#include "support/dialogue.h"
#include "support/scripted_keys.h"
#include "support/student.h"

namespace {

std::string KeysToTable() {
  return student::Keys(student::ToTheTable("5", 12));
}

std::string KeysForWholePass() {
  return student::Keys(student::TypicalRun() + student::Leave());
}

// A frontend that only delivers keys and shows nothing, so that the figure
// is the program's own work.
class ScriptedFrontend : public ScriptedKeys,
                         public TextPresenter,
                         public SurfacePresenter {
 public:
  explicit ScriptedFrontend(std::string_view keys) { type(keys); }

  void presentText(const TextScreen& screen) override {
    benchmark::DoNotOptimize(screen.cells.data());
  }
  int enterGraphics() override { return 0; }
  void presentSurface(const Framebuffer&,
                      const std::vector<SurfaceText>&) override {}
  void leaveGraphics() override {}
};

void BM_RunToTable(benchmark::State& state) {
  ScriptedFrontend frontend(KeysToTable());
  for (auto _ : state) {
    frontend.rewind();
    const int code = RunProgram(frontend, frontend, frontend);
    if (code != 255 || !frontend.allUsed()) {
      state.SkipWithError("the run did not reach the table");
      break;
    }
  }
}
BENCHMARK(BM_RunToTable)->Unit(benchmark::kMicrosecond);

void BM_MainLoopPass(benchmark::State& state) {
  ScriptedFrontend frontend(KeysForWholePass());
  for (auto _ : state) {
    frontend.rewind();
    const int code = RunProgram(frontend, frontend, frontend);
    if (code != 0 || !frontend.allUsed()) {
      state.SkipWithError("the pass did not end at the exit question");
      break;
    }
  }
}
BENCHMARK(BM_MainLoopPass)->Unit(benchmark::kMicrosecond);

// The same run through the dialogue harness the tests use (it keeps a copy
// of every presented screen).
void BM_RunToTableDialogue(benchmark::State& state) {
  const std::string keys = KeysToTable();
  for (auto _ : state) {
    Dialogue d;
    d.type(keys);
    const int code = d.run();
    if (code != 255 || !d.scriptFinished()) {
      state.SkipWithError("the run did not reach the table");
      break;
    }
  }
}
BENCHMARK(BM_RunToTableDialogue)->Unit(benchmark::kMicrosecond);

}  // namespace
