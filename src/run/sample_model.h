#pragma once

#include <optional>

#include "number/extended.h"
#include "number/real_value.h"
#include "run/reading_series.h"

// The temperatures the student must type, in order: entry k is 20 + 5k
// degrees C (25 .. 80).
const Slots<12>& PrescribedTemperatures();

// The built-in stand-in for the real sample.
namespace SampleModel {
inline constexpr Extended kCelsiusToKelvin = 273.0L;
inline constexpr Extended kExponentNumerator = -3828.3L;  // K
inline constexpr Extended kConductancePrefactor = 808000.0L;
inline constexpr Extended kVoltageScale = 3580.0L;
inline constexpr Extended kVoltageDivisor = 1000.0L;

struct Reading {
  RealValue TK;
  RealValue Gm;
  RealValue U;
};

// The model's reading at temperature tC (degrees C) for the current (mA),
// each step stored before the next one reads it. Empty when the voltage
// cannot be stored.
std::optional<Reading> Compute(RealValue tC, RealValue current);
}  // namespace SampleModel

// Whether a run can be computed for this current: every voltage of the
// model can be stored and none of them is 0.
bool CurrentIsMeasurable(RealValue current);

// Fills TK[k], Gm[k] and U[k] from tC[k]. The current must have passed
// CurrentIsMeasurable; otherwise the voltage may not be storable and this
// throws RealOverflow.
void ModelReading(ReadingSeries& series, int k, RealValue current);
