/*
 * Maps each phase to a fixed string literal, so the returned view stays valid for the whole
 * program.
 */
#include "run/exercise_state.h"

std::string_view PhaseName(ExerciseState::Phase phase) {
  using Phase = ExerciseState::Phase;
  // There is no default case, so that a compiler can warn when a phase is added without a name.
  switch (phase) {
    case Phase::Starting:
      return "starting";
    case Phase::Current:
      return "current";
    case Phase::Temperature:
      return "temperature";
    case Phase::ContinueQuestion:
      return "continue-question";
    case Phase::SeriesComplete:
      return "series-complete";
    case Phase::Dimension:
      return "dimension";
    case Phase::Table:
      return "table";
    case Phase::Plot:
      return "plot";
    case Phase::EvaluationQuestion:
      return "evaluation-question";
    case Phase::Point:
      return "point";
    case Phase::PointConfirmation:
      return "point-confirmation";
    case Phase::Result:
      return "result";
    case Phase::RepeatQuestion:
      return "repeat-question";
  }
  // Reached only for a value outside the enumerators.
  return "starting";
}
