#include "control/main_loop.h"

#include <cstdint>

#include "console/cp866.h"
#include "console/pc_keys.h"
#include "console/program_exit.h"
#include "run/entry_error_message.h"
#include "run/measurement_run.h"
#include "run/sample_model.h"

namespace {

using pc_key::kEsc;

// Asks until a number is typed for which the run can be computed; a current
// that would make the model's voltages 0 or unstorable is refused like a
// word that is not a number.
RealValue EnterCurrent(RunIo& io) {
  TextConsole& c = io.console;
  for (;;) {
    c.setColour(3);
    c.blankRun(1, 3, 51);
    c.blankRun(2, 2, 52);
    c.blankRun(2, 3, 52);
    c.writeLineAt(2, 2,
                  cp866::Encode(" Введите значение I в диапазоне от 3 до 10 "
                                "mA"));
    const RealValue current = io.entry.readNumberDiscardRest();
    const std::int16_t status = io.entry.takeStatus();
    if (status == 0 && CurrentIsMeasurable(current)) return current;
    c.blankRun(2, 2, 54);
    c.blankRun(1, 3, 55);
    c.moveTo(2, 2);
    c.setColour(4);
    ShowEntryErrorMessage(c, 2, 2, 3);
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
    c.writeLine(
        cp866::Encode("для работы с другим значением тока I нажмите Enter"));
    c.endLine();
    c.setColour(4);
    c.writeLine(cp866::Encode("для выхода из программы нажмите ESC"));
    if (c.readKey() == kEsc) throw ProgramExit{0};
  }
}
