#include "run/dimensions_entry.h"

#include <string_view>

#include "console/cp866.h"
#include "number/extended.h"
#include "run/entry_error_message.h"

namespace {

struct Dimension {
  std::string_view name;
  Extended nominal;  // mm
  int promptRow;
  int echoRow;
  std::string_view prompt;
};

constexpr auto kPromptA =
    cp866::Encode(" Введите значение \"a\" в mm:   \"2.7\"   ");
constexpr auto kPromptB =
    cp866::Encode(" Введите значение \"b\" в mm:   \"1.2\"  ");
constexpr auto kPromptL =
    cp866::Encode(" Введите значение \"l\" в mm:    \"11.6\" ");

// The sample the exercise is built around, as the lab sheet gives it.
struct NominalGeometry {
  static constexpr Extended kTolerance = 0.01L;  // mm
  static constexpr Dimension kA{"a", 2.7L, 3, 4, kPromptA};
  static constexpr Dimension kB{"b", 1.2L, 5, 6, kPromptB};
  static constexpr Dimension kL{"l", 11.6L, 7, 8, kPromptL};
};

RealValue EnterDimension(RunIo& io, const Dimension& d) {
  TextConsole& c = io.console;
  ExerciseState asked;
  asked.phase = ExerciseState::Phase::Dimension;
  asked.quantity = d.name;
  asked.expected = RealValue::store(d.nominal);
  asked.tolerance = RealValue::store(NominalGeometry::kTolerance);
  io.state.enter(asked);
  for (;;) {
    c.blankRun(1, d.echoRow, 17);
    c.blankRun(5, d.promptRow, 52);
    c.blankRun(5, d.echoRow, 52);
    c.writeLineAt(5, d.promptRow, d.prompt);
    const RealValue x = io.entry.readNumberDiscardRest();
    // The deviation is decided on the stored value, so an entry at the
    // very edge passes or fails by where its nearest RealValue lies.
    const Extended deviation = Abs(x.value() - d.nominal);
    const std::int16_t status = io.entry.takeStatus();
    if (deviation > NominalGeometry::kTolerance || status != 0) {
      if (status != 0) {
        io.state.refuseWord(io.entry.lastWord());
      } else {
        io.state.refuse(ExerciseState::Refusal::OffTolerance);
      }
      c.blankRun(5, d.promptRow, 13);
      c.blankRun(1, d.echoRow, 32);
      ShowEntryErrorMessage(c, 5, d.promptRow, d.echoRow);
    }
    if (deviation < NominalGeometry::kTolerance) return x;
  }
}

}  // namespace

SampleDimensions EnterDimensions(RunIo& io) {
  io.console.clearScreen();
  io.console.setColour(9);
  SampleDimensions d;
  d.a = EnterDimension(io, NominalGeometry::kA);
  d.b = EnterDimension(io, NominalGeometry::kB);
  d.l = EnterDimension(io, NominalGeometry::kL);
  return d;
}
