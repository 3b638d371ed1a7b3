#pragma once

#include "run/run_io.h"

// The last phase of a run: asks whether to evaluate; if so, takes two
// points read off the plot and shows the band gap Eg in eV.
void BandGapEvaluation(RunIo& io);
