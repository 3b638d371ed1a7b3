#include "run/sample_model.h"

#include "run/measurement_run.h"

const Slots<12>& PrescribedTemperatures() {
  static const Slots<12> table = [] {
    Slots<12> t;
    for (int k = 1; k <= Slots<12>::kCount; ++k) {
      t[k] = RealValue::store(static_cast<Extended>(20 + 5 * k));
    }
    return t;
  }();
  return table;
}

namespace SampleModel {
std::optional<Reading> Compute(RealValue tC, RealValue current) {
  Reading r;
  r.TK = RealValue::store(tC.value() + kCelsiusToKelvin);
  r.Gm = RealValue::store(Exp(kExponentNumerator / r.TK.value()) *
                          kConductancePrefactor);
  const std::optional<RealValue> u = RealValue::tryStore(
      ((current.value() * kVoltageScale) / kVoltageDivisor) / r.Gm.value());
  if (!u) return std::nullopt;
  r.U = *u;
  return r;
}
}  // namespace SampleModel

void ModelReading(ReadingSeries& series, int k, RealValue current) {
  const std::optional<SampleModel::Reading> r =
      SampleModel::Compute(series.tC[k], current);
  if (!r) throw RealOverflow{};
  series.TK[k] = r->TK;
  series.Gm[k] = r->Gm;
  series.U[k] = r->U;
}

// The voltage falls monotonically as the temperature rises, and storing
// keeps that order, so the coolest reading has the largest voltage and the
// hottest the smallest: if both can be stored and the hottest is not 0,
// every reading of the run can be, and no conductivity divides by zero.
bool CurrentIsMeasurable(RealValue current) {
  const Slots<12>& p = PrescribedTemperatures();
  for (int k : {1, Slots<12>::kCount}) {
    const std::optional<SampleModel::Reading> r =
        SampleModel::Compute(p[k], current);
    if (!r || r->U.isZero()) return false;
  }
  return true;
}
