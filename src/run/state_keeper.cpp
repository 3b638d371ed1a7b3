/*
 * Keeps the program's current state and hands it to the presenter before each key read. enter,
 * askAgain and refuse replace or mark the state and number the change; readKey then presents it,
 * waits, and drops the acknowledging mark a refusal has set.
 */
#include "run/state_keeper.h"

#include <algorithm>
#include <string>

#include "number/number_token.h"

StatePresenter& NoStatePresenter() {
  static struct : StatePresenter {
    void presentState(const ExerciseState&) override {}
  } none;
  return none;
}

StateKeeper::StateKeeper(KeySource& keys, StatePresenter& presenter)
    : keys_(keys), presenter_(presenter) {}

void StateKeeper::enter(const ExerciseState& state) {
  state_ = state;
  changed();
}

void StateKeeper::askAgain(const ExerciseState& state) {
  ExerciseState again = state;
  again.refusal = state_.refusal;
  again.word = state_.word;
  state_ = again;
  changed();
}

void StateKeeper::refuse(ExerciseState::Refusal why) {
  state_.refusal = why;
  state_.acknowledging = true;
  changed();
}

void StateKeeper::refuseWord(std::string_view word) {
  std::string withPoint(word);
  std::replace(withPoint.begin(), withPoint.end(), ',', '.');
  // A typed "2,7" converts once it is "2.7", and that form is kept; "abc" has no comma and stays
  // as typed.
  const bool comma =
      withPoint != word && ConvertNumberToken(withPoint).has_value();
  state_.word = comma ? withPoint : std::string(word);
  refuse(comma ? ExerciseState::Refusal::DecimalComma
               : ExerciseState::Refusal::NotANumber);
}

KeyEvent StateKeeper::readKey() {
  presenter_.presentState(state_);
  const KeyEvent key = keys_.readKey();
  // The key that answers a refusal's message: the entry is asked again,
  // the reason still shown.
  if (state_.acknowledging) {
    // Cleared only after the read, so the wait itself was still presented as acknowledging.
    state_.acknowledging = false;
    changed();
  }
  return key;
}
