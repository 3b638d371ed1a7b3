/*
 * Asks for the sample's two sides and its length in a fixed order, and repeats each question until
 * the typed value is close enough to its nominal. One loop serves all three, with a constant
 * record supplying the name, nominal and prompt of each. What is awaited and why an entry was
 * refused go to the shared state, the text to the console.
 */
#include "run/dimensions_entry.h"

#include <string_view>

#include "number/extended.h"
#include "run/entry_error_message.h"
#include "run/screen_words.h"

namespace {

struct Dimension {
  std::string_view name;
  Extended nominal;  // mm
  // A pointer to member lets the constant name its prompt, while the text itself comes from the
  // words of the run at hand.
  PlacedText DimensionWords::*prompt;
};

// The sample the exercise is built around, as the lab sheet gives it.
struct NominalGeometry {
  static constexpr Extended kTolerance = 0.01L;  // mm
  static constexpr Dimension kA{"a", 2.7L, &DimensionWords::promptA};
  static constexpr Dimension kB{"b", 1.2L, &DimensionWords::promptB};
  static constexpr Dimension kL{"l", 11.6L, &DimensionWords::promptL};
};

RealValue EnterDimension(RunIo& io, const Dimension& d) {
  TextConsole& c = io.console;
  const DimensionWords& w = io.words.dimensions;
  const PlacedText& prompt = w.*d.prompt;
  const int echoRow = prompt.row + 1;
  ExerciseState asked;
  asked.phase = ExerciseState::Phase::Dimension;
  asked.quantity = d.name;
  asked.expected = RealValue::store(d.nominal);
  asked.tolerance = RealValue::store(NominalGeometry::kTolerance);
  io.state.enter(asked);
  for (;;) {
    c.blankRun(1, echoRow, 17);
    c.blankRun(prompt.column, prompt.row, w.promptRoom);
    c.blankRun(prompt.column, echoRow, w.promptRoom);
    WriteLineAt(c, prompt);
    const RealValue x = io.entry.readNumberDiscardRest();
    // The deviation is decided on the stored value, so an entry at the
    // very edge passes or fails by where its nearest RealValue lies.
    const Extended deviation = Abs(x.value() - d.nominal);
    const std::int16_t status = io.entry.takeStatus();
    if (deviation > NominalGeometry::kTolerance || status != 0) {
      // The reason is recorded before the message is shown, because showing it waits for a key and
      // the state must already be right then. For a, 2.705 is within 0.01 of 2.7, while 2.72 is
      // refused as off tolerance.
      if (status != 0) {
        io.state.refuseWord(io.entry.lastWord());
      } else {
        io.state.refuse(ExerciseState::Refusal::OffTolerance);
      }
      c.blankRun(prompt.column, prompt.row, 13);
      c.blankRun(1, echoRow, 32);
      ShowEntryErrorMessage(c, io.words.entryError, prompt.column, prompt.row,
                            echoRow);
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
