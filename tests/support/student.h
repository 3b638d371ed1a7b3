#pragma once

// The scripted student: the runs the tests, the benchmarks and the fuzzers
// take through the exercise, each described once as steps of (what the
// screen shows, the keys to type). The headless dialogue (Dialogue::follow)
// and the harnesses of the real programs (FollowWalk) play the same
// description.

#include <string>
#include <string_view>
#include <vector>

#include "words/words.h"

// Each stretch shows the texts of `words`, the table of the language the
// program under test speaks (Russian unless told).
namespace student {

inline constexpr char kEnter = '\r';
inline constexpr char kEsc = '\x1b';

struct Step {
  // A text (UTF-8) the screen shows when the keys are due. A step after an
  // Esc names a text that only the screen after the Esc shows, so that a
  // real terminal gets the Esc alone, as a key comes.
  std::string shows;
  // What is typed there: plain characters, "\r" for Enter, "\x1b" for Esc.
  std::string keys;
};
using Walk = std::vector<Step>;

Walk operator+(Walk first, const Walk& then);

inline const Words& Russian() { return WordsFor(kDefaultLanguage); }
// Every key of `walk` in order, for frontends that never wait.
std::string Keys(const Walk& walk);

// The temperature prescribed for reading k (1..12): 25, 30, ... 80 °C.
std::string Temperature(int k);

// The current, typed at its prompt and ended by Enter.
Walk Current(std::string_view typed, const Words& words = Russian());
// Reading k: its prescribed temperature.
Walk Reading(int k, const Words& words = Russian());
// What reading k of a series of n is followed by: nothing after the first;
// Enter at the continue question after the others but the last, which
// ends the series with Esc; after the twelfth, the two keys it waits for.
Walk AfterReading(int k, int n, const Words& words = Russian());
// Readings 1..n, each followed as above.
Walk Series(int n, const Words& words = Russian());
// The sample's nominal dimensions a, b and l.
Walk NominalDimensions(const Words& words = Russian());
// Esc at the table, and Esc at the plot.
Walk PastTheTable(const Words& words = Russian());
Walk PastThePlot(const Words& words = Russian());
// No band-gap evaluation.
Walk NoEvaluation(const Words& words = Russian());
// The typical points read off the plot (ln1 9.6, 1/T1 0.0029, ln2 7.8,
// 1/T2 0.0033, each 1/T confirmed), which give Eg = 0.7758, and Esc there.
Walk TypicalEvaluation(const Words& words = Russian());
// Esc at the repeat-or-exit question: the program ends with code 0.
Walk Leave(const Words& words = Russian());

// The stretches a test passes through, from the current's prompt on.
// To the table's wait for Esc (nothing pressed there).
Walk ToTheTable(std::string_view current, int readings,
                const Words& words = Russian());
// Past the table: to the plot.
Walk ToThePlot(std::string_view current, int readings,
               const Words& words = Russian());
// Past the plot: to the question whether to work out the band gap.
Walk ToTheEvaluationQuestion(std::string_view current, int readings,
                             const Words& words = Russian());
// Declining the evaluation there: to the repeat-or-exit question.
Walk ToTheRepeatQuestion(std::string_view current, int readings,
                         const Words& words = Russian());
// The typical run, I = 5 mA and all twelve readings, through Eg to the
// repeat-or-exit question.
Walk TypicalRun(const Words& words = Russian());

}  // namespace student
