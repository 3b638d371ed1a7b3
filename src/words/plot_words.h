#pragma once

#include "words/text.h"

// The plot's labels and messages. The axis labels and the line under the
// plot are drawn in the 8 x 8 font at the plot's own pixel places.
struct PlotWords {
  Text lnGAxis;
  Text invTAxis;
  Text toEvaluation;
  // On the text screen: a graphics screen that cannot be opened, and a
  // drawing on a surface that is not open, which ends the program.
  Text cannotOpen;
  Text notOpen;
};
