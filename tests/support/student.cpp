/*
 * Builds the scripted student's walks: lists of steps, each pairing a text to wait for with the
 * keys to type once it shows. Short walks cover one stage of the program each, and the longer ones
 * join them with operator+ in the order the program asks. Prompts come from the given Words, so
 * the same keys work in every language. Keys drops the texts and leaves the bare key string.
 */
#include "support/student.h"

namespace student {

namespace {

const std::string kEscKey(1, kEsc);

// A text as the screen shows it between other cells: without the blanks
// that lead or end it, which a row's end does not keep.
std::string Shown(std::string_view text) {
  // Only the ends are trimmed and inner blanks stay. A text made up of blanks becomes empty, which
  // a substring search finds on any screen.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string Shown(const PlacedText& text) { return Shown(text.text); }

}  // namespace

Walk operator+(Walk first, const Walk& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

std::string Keys(const Walk& walk) {
  std::string keys;
  for (const Step& step : walk) keys += step.keys;
  return keys;
}

// Reading 1 is 25 degrees and reading 12 is 80, in steps of 5.
std::string Temperature(int k) { return std::to_string(20 + 5 * k); }

Walk Current(std::string_view typed, const Words& words) {
  return {{Shown(words.mainLoop.currentPrompt), std::string(typed) + "\r"}};
}

Walk Reading(int k, const Words& words) {
  return {{Shown(words.temperatures.prompt), Temperature(k) + "\r"}};
}

// What follows reading k depends on its place: the first adds no step, the twelfth ends the series
// by itself, and those between meet the question, answered with Esc at the last wanted reading and
// Enter before it.
Walk AfterReading(int k, int n, const Words& words) {
  if (k == 1) return {};
  if (k == 12) return {{Shown(words.temperatures.seriesDone), "\r\r"}};
  return {{Shown(words.temperatures.goOnQuestion), k == n ? kEscKey : "\r"}};
}

// For n = 3 the keys are 25, 30, Enter, 35, Esc, with Enter after each number.
Walk Series(int n, const Words& words) {
  Walk walk;
  for (int k = 1; k <= n; ++k) {
    walk = walk + Reading(k, words) + AfterReading(k, n, words);
  }
  return walk;
}

Walk NominalDimensions(const Words& words) {
  // Only the first prompt is waited for; the answers to all three dimensions are sent together.
  return {{Shown(words.dimensions.promptA), "2.7\r1.2\r11.6\r"}};
}

Walk PastTheTable(const Words& words) {
  return {{Shown(words.table.toPlot), kEscKey}};
}

Walk PastThePlot(const Words& words) {
  return {{Shown(words.plot.toEvaluation), kEscKey}};
}

Walk NoEvaluation(const Words& words) {
  return {{Shown(words.bandGap.question), "n\r"}};
}

Walk TypicalEvaluation(const Words& words) {
  const BandGapWords& w = words.bandGap;
  return {
      {Shown(w.question), "y\r"},
      {Shown(w.ln1Prompt), "9.6\r"},
      {Shown(w.invT1Prompt), "0.0029\r"},
      {Shown(w.confirm), "Y"},
      {Shown(w.ln2Prompt), "7.8\r"},
      {Shown(w.invT2Prompt), "0.0033\r"},
      {Shown(w.confirm), "Y"},
      {Shown(std::string(w.result) + "  0.7758" + std::string(w.resultUnit)),
       kEscKey}};
}

Walk Leave(const Words& words) {
  return {{Shown(words.mainLoop.anotherRun), kEscKey}};
}

// Ends with the last dimension typed, without waiting for the table; the first step of the walk
// joined after it does that waiting.
Walk ToTheTable(std::string_view current, int readings, const Words& words) {
  return Current(current, words) + Series(readings, words) +
         NominalDimensions(words);
}

Walk ToThePlot(std::string_view current, int readings, const Words& words) {
  return ToTheTable(current, readings, words) + PastTheTable(words);
}

Walk ToTheEvaluationQuestion(std::string_view current, int readings,
                             const Words& words) {
  return ToThePlot(current, readings, words) + PastThePlot(words);
}

Walk ToTheRepeatQuestion(std::string_view current, int readings,
                         const Words& words) {
  return ToTheEvaluationQuestion(current, readings, words) +
         NoEvaluation(words);
}

Walk TypicalRun(const Words& words) {
  return ToTheEvaluationQuestion("5", 12, words) + TypicalEvaluation(words);
}

}  // namespace student
