// How the terminal program copes with a large paste, in an 80x25
// pseudo-terminal that answers its device attributes queries at once, as
// a terminal does: the time to take a paste at the current prompt and at
// the plot, and how soon a Ctrl-C typed behind a paste ends the program.
// The time runs from the paste's first byte until the program has taken
// it all; after_last_s counts from its last byte. The argument is the
// paste's size in KB.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "terminal/pty_program.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kWrong = "неправильно";
const std::string kBandGapQuestion = "рассчитывать";

enum class Place { Prompt, Plot };

// Starts waiting at `place`; false if the program never gets there.
bool Reach(PtyProgram& p, Place place) {
  p.answerDeviceAttributes("\x1b[?62;22c");
  if (place == Place::Prompt) {
    return p.waitForScreen("Введите значение I");
  }
  return static_cast<bool>(WalkToThePlot(p));
}

// Pastes `keys` at `place`; the paste is taken when the program shows
// `marker` after it, or, without a marker, when it has ended with code 255.
void Paste(benchmark::State& state, Place place, const std::string& keys,
           const std::string& marker) {
  double afterLast = 0;
  for (auto _ : state) {
    PtyProgram p;
    if (!Reach(p, place)) {
      state.SkipWithError("the program did not get there");
      return;
    }
    const std::size_t at = p.outputSize();
    const auto first = Clock::now();
    if (!p.send(keys, 300)) {
      state.SkipWithError("the paste was not taken within 300 s");
      return;
    }
    const auto last = Clock::now();
    const bool taken =
        marker.empty() ? p.exitCode() == 255 : p.waitFor(marker, at, 300);
    const auto end = Clock::now();
    if (!taken) {
      state.SkipWithError("no answer to the paste");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - first).count());
    afterLast += std::chrono::duration<double>(end - last).count();
  }
  state.counters["after_last_s"] =
      benchmark::Counter(afterLast, benchmark::Counter::kAvgIterations);
}

std::size_t Bytes(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0)) * 1024;
}

void BM_PasteAtTheCurrentPrompt(benchmark::State& state) {
  Paste(state, Place::Prompt, TypedAndErased(Bytes(state)) + "x\r", kWrong);
}

void BM_PasteAtThePlotThenEsc(benchmark::State& state) {
  Paste(state, Place::Plot, std::string(Bytes(state), 'a') + "\x1b",
        kBandGapQuestion);
}

void BM_CtrlCBehindAPaste(benchmark::State& state) {
  Paste(state, Place::Prompt, TypedAndErased(Bytes(state)) + "\x03", "");
}

void BM_CtrlCBehindAPasteAtThePlot(benchmark::State& state) {
  Paste(state, Place::Plot, std::string(Bytes(state), 'a') + "\x03", "");
}

// A few runs each: every one starts the program, and the largest pastes
// take seconds.
#define BANDGAP_PASTE_BENCHMARK(name) \
  BENCHMARK(name)                     \
      ->Arg(64)                       \
      ->Arg(128)                      \
      ->Arg(1024)                     \
      ->Iterations(3)                 \
      ->Unit(benchmark::kMillisecond) \
      ->UseManualTime()

BANDGAP_PASTE_BENCHMARK(BM_PasteAtTheCurrentPrompt);
BANDGAP_PASTE_BENCHMARK(BM_PasteAtThePlotThenEsc);
BANDGAP_PASTE_BENCHMARK(BM_CtrlCBehindAPaste);
BANDGAP_PASTE_BENCHMARK(BM_CtrlCBehindAPasteAtThePlot);

}  // namespace
