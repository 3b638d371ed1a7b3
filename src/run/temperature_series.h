#pragma once

#include "number/real_value.h"
#include "run/reading_series.h"
#include "run/run_io.h"

// The first phase of a run: the student types the prescribed temperatures
// one by one and reads the model's voltages. Fills tC, TK, Gm and U and
// returns the number of readings taken (2..12).
int TemperatureSeries(RunIo& io, ReadingSeries& series, RealValue current);
