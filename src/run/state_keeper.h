#pragma once

#include <string_view>

#include "console/key_source.h"
#include "run/exercise_state.h"
#include "run/state_presenter.h"

// The state the program is in, as its phases say it, presented before each
// blocking key read: it stands between the console and the keyboard, so
// that every wait is reported, also those that change nothing visible.
class StateKeeper : public KeySource {
 public:
  StateKeeper(KeySource& keys, StatePresenter& presenter);

  // A new step: what was refused before is forgotten.
  void enter(const ExerciseState& state);
  // The same step asked again: why it was refused stays on.
  void askAgain(const ExerciseState& state);
  // The entry just made is refused; its message waits for a key, and the
  // reason stays on until the next step.
  void refuse(ExerciseState::Refusal why);
  // As refuse, for a typed word that is not a number: a decimal comma, or
  // not a number at all.
  void refuseWord(std::string_view word);
  const ExerciseState& state() const { return state_; }

  // KeySource
  KeyEvent readKey() override;
  bool breakPending() override { return keys_.breakPending(); }

 private:
  void changed() { state_.revision = ++revisions_; }

  KeySource& keys_;
  StatePresenter& presenter_;
  ExerciseState state_;
  unsigned long revisions_ = 0;
};
