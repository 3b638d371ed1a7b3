#pragma once

#include "number/real_value.h"
#include "run/run_io.h"

// The sample's cross-section sides and length, mm.
struct SampleDimensions {
  RealValue a;
  RealValue b;
  RealValue l;
};

// The second phase of a run: a, b and l, each accepted only within the
// tolerance of its nominal value.
SampleDimensions EnterDimensions(RunIo& io);
