#include "control/main_loop.h"

#include <cstdint>

#include "console/cp866.h"
#include "console/pc_keys.h"
#include "console/program_exit.h"
#include "run/entry_error_message.h"
#include "run/measurement_run.h"
#include "run/sample_model.h"
#include "run/screen_words.h"

namespace {

using pc_key::kEsc;
using Phase = ExerciseState::Phase;

// The range of currents the prompt offers (any measurable one is taken).
constexpr Extended kCurrentLowest = 3.0L;    // mA
constexpr Extended kCurrentHighest = 10.0L;  // mA

// Asks until a number is typed for which the run can be computed; a current
// that would make the model's voltages 0 or unstorable is refused like a
// word that is not a number.
RealValue EnterCurrent(RunIo& io) {
  TextConsole& c = io.console;
  ExerciseState asked;
  asked.phase = Phase::Current;
  asked.quantity = "I";
  asked.lowest = RealValue::store(kCurrentLowest);
  asked.highest = RealValue::store(kCurrentHighest);
  io.state.enter(asked);
  const MainLoopWords& w = io.words.mainLoop;
  const PlacedText& prompt = w.currentPrompt;
  for (;;) {
    c.setColour(3);
    c.blankRun(1, prompt.row + 1, 51);
    c.blankRun(prompt.column, prompt.row, w.currentRoom);
    c.blankRun(prompt.column, prompt.row + 1, w.currentRoom);
    WriteLineAt(c, prompt);
    const RealValue current = io.entry.readNumberDiscardRest();
    const std::int16_t status = io.entry.takeStatus();
    if (status == 0 && CurrentIsMeasurable(current)) return current;
    if (status != 0) {
      io.state.refuseWord(io.entry.lastWord());
    } else {
      io.state.refuse(ExerciseState::Refusal::NotMeasurable);
    }
    c.blankRun(prompt.column, prompt.row, 54);
    c.blankRun(1, prompt.row + 1, 55);
    c.moveTo(prompt.column, prompt.row);
    c.setColour(4);
    ShowEntryErrorMessage(c, io.words.entryError, prompt.column, prompt.row,
                          prompt.row + 1);
  }
}

}  // namespace

void MainLoop(RunIo& io) {
  TextConsole& c = io.console;
  for (;;) {
    c.clearScreen();
    const RealValue current = EnterCurrent(io);
    MeasurementRun(io, current);
    c.clearScreen();
    c.setColour(13);
    c.writeLine(cp866::FromUtf8(io.words.mainLoop.anotherRun));
    c.endLine();
    c.setColour(4);
    c.writeLine(cp866::FromUtf8(io.words.mainLoop.leave));
    io.state.enter(ExerciseState::in(Phase::RepeatQuestion));
    if (c.readKey() == kEsc) throw ProgramExit{0};
  }
}
