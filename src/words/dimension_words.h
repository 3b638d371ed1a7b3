#pragma once

#include "words/text.h"

// The dimensions' prompts, each naming its nominal value. A prompt's row
// and the row under it get `promptRoom` blanks from the prompt's column
// before it is written: they clear the prompt and the answer to a rejected
// value.
struct DimensionWords {
  PlacedText promptA;
  PlacedText promptB;
  PlacedText promptL;
  int promptRoom;
};
