#pragma once

#include <vector>

#include "number/extended.h"
#include "number/real_value.h"
#include "plot/ln_g_plot.h"

// The reading of the typical run at t °C (I = 5 mA, a = 2.7, b = 1.2,
// l = 11.6 mm), worked out from the sample model's formulas here rather
// than taken from the run's code, and stored as the run stores it.
inline PlotPoint TypicalReading(int tC) {
  const Extended TK = tC + 273;
  const Extended Gm = Exp(-3828.3L / TK) * 808000;
  const Extended lnG = Ln(1000 * Gm * (11.6L / (2.7L * 1.2L)) / 3.58L);
  return {RealValue::store(1 / TK).value(), RealValue::store(lnG).value()};
}

// The twelve readings 25, 30, ... 80 °C.
inline std::vector<PlotPoint> TypicalRoad() {
  std::vector<PlotPoint> points;
  for (int t = 25; t <= 80; t += 5) points.push_back(TypicalReading(t));
  return points;
}
