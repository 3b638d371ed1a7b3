#pragma once

#include "number/real_value.h"
#include "run/run_io.h"

// One pass of the virtual experiment for the current I (mA): temperature
// series, dimensions, results table, plot and band-gap evaluation. All data
// of the run lives and dies here.
void MeasurementRun(RunIo& io, RealValue current);
