#pragma once

#include "run/exercise_state.h"

// Shows where the program stands (a guide beside the screen). Called before
// each blocking key read, after the screen has been presented.
class StatePresenter {
 public:
  virtual ~StatePresenter() = default;
  virtual void presentState(const ExerciseState& state) = 0;
};

// A presenter that shows nothing: a frontend without a guide.
StatePresenter& NoStatePresenter();
