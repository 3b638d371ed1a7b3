#include "run/band_gap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/cp866.h"
#include "number/extended.h"
#include "number/fixed_format.h"
#include "number/number_token.h"
#include "number/real_value.h"
#include "run/entry_error_message.h"
#include "run/screen_words.h"

namespace {

// 2 * 8.62e-5 eV/K, twice Boltzmann's constant as the lab sheet rounds it.
constexpr Extended kTwiceBoltzmann = 0.0001724L;

// The range the plot covers; a point read off it must lie inside.
constexpr Extended kLnLowest = 7.6635L;
constexpr Extended kLnHighest = 9.6631L;
constexpr Extended kInvTLowest = 0.0028L;
constexpr Extended kInvTHighest = 0.0034L;

// The points' prompts and the answers to them start in this column.
constexpr int kPromptColumn = 2;

struct PointEntry {
  std::string_view name;
  int promptRow;
  int echoRow;
  int firstBlankColumn;  // 17 blanks here before the prompt
  int firstBlankRow;
  Text BandGapWords::*prompt;
  Extended lowest;
  Extended highest;
  int errorBlanks;  // blanks over the prompt row before the error lines
  bool confirmed;
};

constexpr PointEntry kLn1Entry{
    "ln1",     2,          3,  1,    3, &BandGapWords::ln1Prompt,
    kLnLowest, kLnHighest, 31, false};
constexpr PointEntry kInvT1Entry{
    "1/T1",       4,  5,   1, 5, &BandGapWords::invT1Prompt, kInvTLowest,
    kInvTHighest, 68, true};
constexpr PointEntry kLn2Entry{
    "ln2",     6,          7,  1,    6, &BandGapWords::ln2Prompt,
    kLnLowest, kLnHighest, 31, false};
constexpr PointEntry kInvT2Entry{
    "1/T2",       8,  9,   1, 9, &BandGapWords::invT2Prompt, kInvTLowest,
    kInvTHighest, 68, true};

// The entry's own test of a stored value against its bounds.
bool WithinBounds(RealValue x, const PointEntry& e) {
  return !(x.value() > e.highest) && !(x.value() < e.lowest);
}

// The value typed to four decimals next to `bound` that the entry accepts,
// looked for inwards (`inwards` is +1 or -1) from it: what a guide may
// promise. The bounds are positive.
RealValue TypedBound(const PointEntry& e, Extended bound, int inwards) {
  const std::string near = FixedFormat(RealValue::store(bound), 0, 4);
  const std::size_t point = near.find('.');
  long units = std::stol(near.substr(0, point) + near.substr(point + 1));
  for (int tries = 0; tries < 3; ++tries, units += inwards) {
    std::string text = std::to_string(units);
    if (text.size() < 5) text.insert(0, 5 - text.size(), '0');
    text.insert(text.size() - 4, ".");
    const std::optional<RealValue> x = ConvertNumberToken(text);
    if (x && WithinBounds(*x, e)) return *x;
  }
  return RealValue::store(bound);
}

bool IsYes(int c) { return c == 'Y' || c == 'y'; }

// The opening question; true when the student wants the evaluation.
bool WantsEvaluation(RunIo& io) {
  TextConsole& c = io.console;
  const BandGapWords& w = io.words.bandGap;
  const PlacedText& question = w.question;
  io.state.enter(ExerciseState::in(ExerciseState::Phase::EvaluationQuestion));
  for (;;) {
    c.setColour(10);
    WriteLineAt(c, question);
    const std::uint8_t answer = io.entry.readCharacter();
    if (answer == 'n' || answer == 'N') return false;
    if (IsYes(answer)) return true;
    io.state.refuse(ExerciseState::Refusal::NotYesOrNo);
    c.blankRun(question.column, question.row, w.questionRoom);
    c.moveTo(question.column, question.row);
    c.setColour(4);
    c.writeLine(cp866::FromUtf8(w.wrongKey));
    c.blankRun(1, question.row + 1, 56);
    c.readKey();
    c.blankRun(question.column, question.row, w.questionRoom);
  }
}

// Asks for one point coordinate until it is a number inside its range (and,
// for 1/T2, differs from 1/T1, which would make Eg's divisor zero).
RealValue EnterPoint(RunIo& io, const PointEntry& e,
                     std::optional<RealValue> mustDifferFrom = std::nullopt) {
  TextConsole& c = io.console;
  const BandGapWords& w = io.words.bandGap;
  const std::string prompt = cp866::FromUtf8(w.*e.prompt);
  ExerciseState asked;
  asked.phase = ExerciseState::Phase::Point;
  asked.quantity = e.name;
  asked.lowest = TypedBound(e, e.lowest, 1);
  asked.highest = TypedBound(e, e.highest, -1);
  io.state.enter(asked);
  for (bool again = false;; again = true) {
    if (again) io.state.askAgain(asked);
    bool rejected = false;
    c.setColour(10);
    c.blankRun(e.firstBlankColumn, e.firstBlankRow, 17);
    c.blankRun(kPromptColumn, e.promptRow, w.promptRoom);
    c.blankRun(kPromptColumn, e.echoRow, w.promptRoom);
    c.writeLineAt(kPromptColumn, e.promptRow, prompt);
    RealValue x = io.entry.readNumberDiscardRest();
    std::int16_t status = io.entry.takeStatus();
    if (e.confirmed) {
      c.blankRun(kPromptColumn, e.promptRow, w.promptRoom);
      c.writeLineAt(kPromptColumn, e.promptRow, cp866::FromUtf8(w.confirm));
      ExerciseState confirming = asked;
      confirming.phase = ExerciseState::Phase::PointConfirmation;
      confirming.word = io.entry.lastWord();
      io.state.enter(confirming);
      const bool kept = IsYes(c.readKey());
      ExerciseState typed = asked;
      typed.secondTry = !kept;
      io.state.enter(typed);
      if (!kept) {
        // The second try is taken as typed, without another confirmation.
        c.writeLine(prompt);
        x = io.entry.readNumberDiscardRest();
        status = io.entry.takeStatus();
      }
    }
    ExerciseState::Refusal why = ExerciseState::Refusal::OutOfRange;
    if (status == 0 && WithinBounds(x, e)) {
      why = ExerciseState::Refusal::SameAsInvT1;
    }
    auto showError = [&] {
      if (status != 0) {
        io.state.refuseWord(io.entry.lastWord());
      } else {
        io.state.refuse(why);
      }
      rejected = true;
      c.blankRun(kPromptColumn, e.promptRow, e.errorBlanks);
      c.blankRun(1, e.echoRow, 32);
      c.moveTo(kPromptColumn, e.promptRow);
      c.setColour(4);
      ShowEntryErrorMessage(c, io.words.entryError, kPromptColumn, e.promptRow,
                            e.echoRow);
    };
    // Both tests run for a failed read too, so it shows the error twice.
    if (x.value() > e.highest || status != 0) showError();
    if (x.value() < e.lowest || status != 0) showError();
    if (!rejected && status == 0 && mustDifferFrom && x == *mustDifferFrom) {
      showError();
    }
    if (!rejected && status == 0) return x;
  }
}

}  // namespace

void BandGapEvaluation(RunIo& io) {
  if (!WantsEvaluation(io)) return;
  TextConsole& c = io.console;
  const BandGapWords& w = io.words.bandGap;
  c.clearScreen();
  const RealValue ln1 = EnterPoint(io, kLn1Entry);
  const RealValue invT1 = EnterPoint(io, kInvT1Entry);
  const RealValue ln2 = EnterPoint(io, kLn2Entry);
  const RealValue invT2 = EnterPoint(io, kInvT2Entry, invT1);

  const RealValue eg =
      RealValue::store(((ln1.value() - ln2.value()) * kTwiceBoltzmann) /
                       (invT2.value() - invT1.value()));

  c.endLine();
  c.setColour(11);
  c.writeLine(cp866::FromUtf8(w.formula));
  c.endLine();
  c.write(cp866::FromUtf8(w.result));
  const std::string egText = FixedFormat(eg, 8, 4);
  io.recorder.bandGapEvaluated({ln1, invT1, ln2, invT2}, egText);
  c.write(egText);
  c.writeLine(cp866::FromUtf8(w.resultUnit));
  c.endLine();
  c.setColour(10);
  c.writeLine(cp866::FromUtf8(w.toContinue));
  ExerciseState result;
  result.phase = ExerciseState::Phase::Result;
  result.quantity = "Eg";
  result.word = egText.substr(egText.find_first_not_of(' '));
  io.state.enter(result);
  c.readKeysUntilEsc();
}
