/*
 * Runs the entry of the temperatures and fills the series reading by reading. For each k,
 * EnterTemperature loops until the prescribed value is in tC[k], ModelReading derives TK, Gm and U
 * from it, and showCurrentLine displays and records the result; that order matters, as each step
 * reads what the one before stored. The first reading is taken outside the loop, so the question
 * whether to go on comes only from the second on. New steps are entered in io.state before their
 * keys are read.
 */
#include "run/temperature_series.h"

#include <string>

#include "console/cp866.h"
#include "console/pc_keys.h"
#include "number/fixed_format.h"
#include "run/sample_model.h"
#include "run/screen_words.h"

namespace {

using pc_key::kEsc;
using Phase = ExerciseState::Phase;
using Refusal = ExerciseState::Refusal;

int Readings() { return PrescribedTemperatures().kCount; }

void DrawHeader(TextConsole& c, const TemperatureWords& w) {
  c.clearScreen();
  c.setColour(14);
  WriteLineAt(c, w.currentUnit);
  WriteLineAt(c, w.voltageUnit);
  WriteLineAt(c, w.temperatureUnit);
  c.setColour(10);
  WriteLineAt(c, w.previousReading);
  c.setColour(14);
  WriteLineAt(c, w.previousTemperatureUnit);
  WriteLineAt(c, w.previousVoltageUnit);
  c.setColour(10);
  WriteLineAt(c, w.thisReading);
}

// The lengths of the three blank runs on rows 2, 3 and 4 that clear the
// echo of the typed line; the first reading and the later ones differ.
struct EchoBlanks {
  int beforeMessage[3];
  int afterEntry;
};

// Clears the echo, names the expected value in both lines and waits for one key, which also
// answers the refusal EnterTemperature has just set. mismatchRoom must cover the longer line
// together with its value.
void ShowMismatch(TextConsole& c, const TemperatureWords& w, RealValue expected,
                  const EchoBlanks& b) {
  c.blankRun(1, 2, b.beforeMessage[0]);
  c.blankRun(1, 3, b.beforeMessage[1]);
  c.blankRun(1, 4, b.beforeMessage[2]);
  c.setColour(4);
  const std::string value = FixedFormat(expected, 8, 4);
  for (const PlacedText* line : {&w.mustType, &w.pressEnterAndType}) {
    c.moveTo(line->column, line->row);
    c.write(cp866::FromUtf8(line->text));
    c.write(value);
    c.endLine();
  }
  c.readKey();
  for (const PlacedText* line : {&w.mustType, &w.pressEnterAndType}) {
    c.blankRun(line->column, line->row, w.mismatchRoom);
  }
}

// Asks for temperature k until the prescribed one is typed.
void EnterTemperature(RunIo& io, ReadingSeries& s, int k,
                      const EchoBlanks& blanks) {
  TextConsole& c = io.console;
  const TemperatureWords& w = io.words.temperatures;
  const RealValue expected = PrescribedTemperatures()[k];
  ExerciseState asked;
  asked.phase = Phase::Temperature;
  asked.quantity = "t";
  asked.reading = k;
  asked.readings = Readings();
  asked.expected = expected;
  asked.lowest = PrescribedTemperatures()[1];
  asked.highest = PrescribedTemperatures()[Readings()];
  io.state.enter(asked);
  for (;;) {
    c.setColour(15);
    WriteLineAt(c, w.prompt);
    s.tC[k] = io.entry.readNumberKeepRest();
    const std::int16_t status = io.entry.takeStatus();
    const bool mismatch = !(s.tC[k] == expected);
    if (status != 0) {
      io.state.refuseWord(io.entry.lastWord());
    } else if (mismatch) {
      // Both bounds count as inside: for k = 2, where 30 is due, typing 35 or 80 is out of order,
      // while 20 or 90 is out of range.
      const bool inRange = !(s.tC[k].value() < asked.lowest.value()) &&
                           !(s.tC[k].value() > asked.highest.value());
      io.state.refuse(inRange ? Refusal::OutOfOrder : Refusal::OutOfRange);
    }
    if (mismatch || status != 0) ShowMismatch(c, w, expected, blanks);
    c.blankRun(1, 2, blanks.afterEntry);
    c.blankRun(1, 3, blanks.afterEntry);
    c.blankRun(1, 4, blanks.afterEntry);
    if (!mismatch) return;
  }
}

}  // namespace

int TemperatureSeries(RunIo& io, ReadingSeries& s, RealValue current) {
  TextConsole& c = io.console;
  const TemperatureWords& w = io.words.temperatures;
  DrawHeader(c, w);

  const std::string currentText = FixedFormat(current, 4, 2);
  // Row 10 is written over in place; a shorter voltage than the last one
  // would otherwise leave the old one's tail standing after it.
  std::size_t shownVoltageWidth = 0;
  // Needs tC[k] and U[k] already filled; the recorder gets the very text shown.
  auto showCurrentLine = [&](int k) {
    c.setColour(15);
    c.writeLineAt(5, 10, currentText);
    if (shownVoltageWidth > 0) {
      c.blankRun(20, 10, static_cast<int>(shownVoltageWidth));
    }
    const std::string voltage = FixedFormat(s.U[k], 4, 2);
    c.writeLineAt(20, 10, voltage);
    shownVoltageWidth = voltage.size();
    const std::string temperature = FixedFormat(s.tC[k], 4, 2);
    c.writeLineAt(35, 10, temperature);
    io.recorder.readingTaken(k, temperature, voltage);
  };

  EnterTemperature(io, s, 1, {{9, 9, 9}, 10});
  ModelReading(s, 1, current);
  showCurrentLine(1);

  int k = 2;
  for (;;) {
    EnterTemperature(io, s, k, {{9, 9, 10}, 9});
    ModelReading(s, k, current);
    showCurrentLine(k);
    // The previous reading goes to the list at the right, one row for each: k = 2 puts reading 1
    // on row 10, k = 12 puts reading 11 on row 20.
    c.writeLineAt(50, k + 8, FixedFormat(s.tC[k - 1], 4, 2));
    c.writeLineAt(65, k + 8, FixedFormat(s.U[k - 1], 4, 2));
    c.setColour(10);
    WriteLineAt(c, w.goOnQuestion);
    WriteLineAt(c, w.goOnKeys);
    // From here on k is the reading due next, so k - 1 is the number taken.
    ++k;
    ExerciseState next;
    next.readings = Readings();
    next.reading = k - 1;
    if (k == PrescribedTemperatures().kCount + 1) {
      c.setColour(9);
      WriteLineAt(c, w.seriesDone);
      next.phase = Phase::SeriesComplete;
      // Two keys end a full series: this state announces the first, and the same state with
      // keysLeft 1 the second.
      next.keysLeft = 2;
      io.state.enter(next);
      c.readKey();
      next.keysLeft = 1;
    } else {
      next.phase = Phase::ContinueQuestion;
      next.expected = PrescribedTemperatures()[k];
    }
    io.state.enter(next);
    const int key = c.readKey();
    // Esc after the second reading returns 3 - 1 = 2; after the twelfth, k is 13 and any key
    // returns 12.
    if (key == kEsc || k > PrescribedTemperatures().kCount) return k - 1;
  }
}
