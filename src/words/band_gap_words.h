#pragma once

#include "words/text.h"

// The band-gap evaluation's screens.
struct BandGapWords {
  // The opening question, its answer to a key other than y and n, and the
  // blanks from its column over its row that clear both.
  PlacedText question;
  Text wrongKey;
  int questionRoom;
  // The points' prompts and the confirmation of a 1/T, each on a row of
  // its point's own; `promptRoom` blanks from the prompts' column clear a
  // prompt, the confirmation and the answer to a rejected number.
  Text ln1Prompt;
  Text invT1Prompt;
  Text ln2Prompt;
  Text invT2Prompt;
  Text confirm;
  int promptRoom;
  // The result: the formula, then Eg between its heading and its unit.
  Text formula;
  Text result;
  Text resultUnit;
  Text toContinue;
};
