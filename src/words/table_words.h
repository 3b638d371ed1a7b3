#pragma once

#include "words/text.h"

// The results table's screen. The heading stands between two rules of
// its own length, its columns over the table's values.
struct TableWords {
  Text heading;
  PlacedText formula;
  PlacedText toPlot;
};
