#pragma once

#include <string>

#include "run/exercise_state.h"
#include "words/guide_words.h"

// The guide beside the screen, UTF-8: what is asked now, and, after a
// refusal, why (empty otherwise). Made from the program's state alone.
struct GuideText {
  std::string step;
  std::string refusal;

  // Both in one line, the reason first: for a title or a single row.
  std::string oneLine() const;
  friend bool operator==(const GuideText&, const GuideText&) = default;
};

GuideText GuideFor(const ExerciseState& state, const GuideWords& words);
