/*
 * Turns the program's state into the guide's two UTF-8 texts. GuideFor picks one sentence for the
 * phase and one for the refusal, and Fill puts the state's values in place of the names in braces.
 * Nothing is kept between calls.
 */
#include "guide/guide_line.h"

#include <string_view>

#include "console/cp866.h"
#include "number/fixed_format.h"

namespace {

using Phase = ExerciseState::Phase;
using Refusal = ExerciseState::Refusal;

// x with at most `decimals` decimals, without trailing zeros.
std::string Plain(const RealValue& x, int decimals) {
  std::string text = FixedFormat(x, 0, decimals);
  // Without this return a whole number would lose its own zeros, 300 becoming 3.
  if (text.find('.') == std::string::npos) return text;
  // 3.5000 becomes 3.5; 3.0000 becomes "3." and the next line takes the point.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// The sentence with its placeholders filled from the state.
std::string Fill(std::string_view sentence, const ExerciseState& s) {
  // The bounds of a point are typed to four decimals, and shown so.
  const int boundDecimals = s.phase == Phase::Point ? 4 : -1;
  auto bound = [&](const RealValue& x) {
    // For a point 0.0030 stays 0.0030; in other phases it shrinks to 0.003.
    return boundDecimals > 0 ? FixedFormat(x, 0, boundDecimals) : Plain(x, 4);
  };
  std::string out;
  for (std::size_t i = 0; i < sentence.size();) {
    const std::size_t close = sentence.find('}', i);
    // A brace that is never closed is copied as plain text.
    if (sentence[i] != '{' || close == std::string_view::npos) {
      out += sentence[i++];
      continue;
    }
    const std::string_view name = sentence.substr(i + 1, close - i - 1);
    // Filled-in values are not scanned again, so braces in a typed word show as they are. A name
    // that no branch below matches leaves nothing behind.
    i = close + 1;
    if (name == "n") {
      out += std::to_string(s.reading);
    } else if (name == "of") {
      out += std::to_string(s.readings);
    } else if (name == "t" || name == "v") {
      out += Plain(s.expected, 4);
    } else if (name == "tol") {
      out += Plain(s.tolerance, 4);
    } else if (name == "q") {
      out += s.quantity;
    } else if (name == "lo") {
      out += bound(s.lowest);
    } else if (name == "hi") {
      out += bound(s.highest);
    } else if (name == "w") {
      // The word is held in code page 866, while the sentence is UTF-8.
      out += cp866::ToUtf8(s.word);
    }
  }
  return out;
}

std::string_view StepSentence(const ExerciseState& s, const GuideWords& w) {
  switch (s.phase) {
    case Phase::Starting:
      return {};
    case Phase::Current:
      return w.current;
    case Phase::Temperature:
      return w.temperature;
    case Phase::ContinueQuestion:
      return w.continueQuestion;
    case Phase::SeriesComplete:
      // At one key left or none, the last-key sentence is used.
      return s.keysLeft > 1 ? w.seriesComplete : w.seriesCompleteLastKey;
    case Phase::Dimension:
      return w.dimension;
    case Phase::Table:
      return w.table;
    case Phase::Plot:
      return w.plot;
    case Phase::EvaluationQuestion:
      return w.evaluationQuestion;
    case Phase::Point:
      return s.secondTry ? w.pointUnconfirmed : w.point;
    case Phase::PointConfirmation:
      return w.pointConfirmation;
    case Phase::Result:
      return w.result;
    case Phase::RepeatQuestion:
      return w.repeatQuestion;
  }
  // Reached only by a value outside the enumeration; with no default above, compilers can warn of
  // a phase without a case.
  return {};
}

std::string_view RefusalSentence(const ExerciseState& s, const GuideWords& w) {
  switch (s.refusal) {
    case Refusal::None:
      return {};
    case Refusal::OutOfOrder:
      return w.outOfOrder;
    case Refusal::OutOfRange:
      // Every phase but Temperature gets the point's wording.
      return s.phase == Phase::Temperature ? w.temperatureOutOfRange
                                           : w.pointOutOfRange;
    case Refusal::OffTolerance:
      return w.offTolerance;
    case Refusal::DecimalComma:
      return w.decimalComma;
    case Refusal::NotANumber:
      return w.notANumber;
    case Refusal::NotMeasurable:
      return w.notMeasurable;
    case Refusal::NotYesOrNo:
      return w.notYesOrNo;
    case Refusal::SameAsInvT1:
      return w.sameAsInvT1;
  }
  return {};
}

}  // namespace

std::string GuideText::oneLine() const {
  if (refusal.empty()) return step;
  return refusal + " · " + step;
}

GuideText GuideFor(const ExerciseState& state, const GuideWords& words) {
  GuideText text;
  text.step = Fill(StepSentence(state, words), state);
  text.refusal = Fill(RefusalSentence(state, words), state);
  if (!text.refusal.empty()) {
    // Added only to a non-empty refusal, since oneLine takes an empty one to mean there was none.
    text.refusal += ".";
    if (state.acknowledging) {
      text.refusal += " ";
      // Appended after Fill, so a placeholder in these words would stay unfilled.
      text.refusal += words.anyKey;
    }
  }
  return text;
}
