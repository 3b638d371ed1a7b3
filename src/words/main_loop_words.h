#pragma once

#include "words/text.h"

// The current's prompt and the repeat-or-exit question.
struct MainLoopWords {
  PlacedText currentPrompt;
  // The blanks over the prompt's row and the row under it, from the
  // prompt's column, before the prompt is written: they clear the prompt
  // and the answer to a rejected current.
  int currentRoom;
  // The first line of the repeat-or-exit question (row 1) and the last
  // (row 3).
  Text anotherRun;
  Text leave;
};
