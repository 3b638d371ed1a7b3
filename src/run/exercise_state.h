#pragma once

#include <string>
#include <string_view>

#include "number/real_value.h"

// Where the program stands at a key wait, as the program itself knows it:
// the phase, the step within it, and why the last entry was refused. A
// guide beside the screen is made from this, never from the screen's words.
struct ExerciseState {
  enum class Phase {
    Starting,            // no wait yet
    Current,             // the current I is typed
    Temperature,         // reading `reading` of `readings`: `expected` is due
    ContinueQuestion,    // `reading` readings taken: Esc ends the series
    SeriesComplete,      // every reading taken: `keysLeft` keys end it
    Dimension,           // `quantity` (a, b, l): `expected` within `tolerance`
    Table,               // Esc goes on to the plot, other keys do nothing
    Plot,                // Esc goes on, other keys do nothing
    EvaluationQuestion,  // whether to work out Eg: y or n
    Point,               // `quantity` (ln1, 1/T1, ln2, 1/T2) in its bounds
    PointConfirmation,   // the typed `word` for `quantity`: Y keeps it
    Result,              // Eg shown as `word`; Esc ends the run
    RepeatQuestion,      // Esc ends the program, any other key: a new run
  };
  // Why the entry before was not taken.
  enum class Refusal {
    None,
    OutOfOrder,     // a temperature other than the one due
    OutOfRange,     // outside [lowest, highest]
    OffTolerance,   // a dimension further than `tolerance` from its nominal
    DecimalComma,   // a number with a comma: `word` is it with a point
    NotANumber,     // `word` is not a number
    NotMeasurable,  // a current for which the voltages cannot be computed
    NotYesOrNo,     // an answer other than y or n
    SameAsInvT1,    // 1/T2 equal to 1/T1, which leaves Eg undefined
  };

  Phase phase = Phase::Starting;
  // The quantity asked for, as the screens name it: I, t, a, b, l, ln1,
  // 1/T1, ln2, 1/T2, Eg.
  std::string_view quantity;
  int reading = 0;   // Temperature: the one asked for; Continue: the count
  int readings = 0;  // how many readings a series holds at most
  int keysLeft = 0;  // SeriesComplete
  // Point: typed again after a declined confirmation, and taken as typed.
  bool secondTry = false;
  RealValue expected;   // Temperature: the one due; Dimension: nominal
  RealValue tolerance;  // Dimension
  // Current: the range the prompt offers; Temperature: the series' range;
  // Point: the lowest and highest values typed to four decimals that the
  // program accepts.
  RealValue lowest;
  RealValue highest;
  // PointConfirmation: what was typed; Result: Eg as shown; DecimalComma:
  // the typed word with a point; NotANumber, NotMeasurable: the word.
  std::string word;

  Refusal refusal = Refusal::None;
  // The refusal's message is on the screen and waits for any key.
  bool acknowledging = false;

  // Grows with every change the program makes to its state, so that a
  // presenter called at every key (a paste brings thousands) can tell in
  // one comparison that it has shown this state already; 0 for a state
  // made outside the program, which is always new.
  unsigned long revision = 0;

  // A phase that says no more than itself.
  static ExerciseState in(Phase phase) {
    ExerciseState s;
    s.phase = phase;
    return s;
  }
};

// The phase's name for a frontend's scripts, which learn from it where the
// program is: "current", "temperature", "continue-question", ...
std::string_view PhaseName(ExerciseState::Phase phase);
