#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "number/real_value.h"
#include "plot/framebuffer.h"

// One row of the results table, each value as the table shows it.
struct TableRowText {
  std::string tC;
  std::string G;
  std::string TK;
  std::string invT;
  std::string lnG;
};

// The two points read off the plot, as stored.
struct PlotReadings {
  RealValue ln1;
  RealValue invT1;
  RealValue ln2;
  RealValue invT2;
};

// Where a run leaves what the student hands in: it is told each value as
// the run stores it, the shown ones in the text they are shown in, in the
// order the run takes them. It knows nothing of the screens' layout and
// never changes what they show. Each call does nothing unless overridden,
// so a run without a record costs nothing.
class RunRecorder {
 public:
  virtual ~RunRecorder() = default;

  // A run begins with the current I (mA).
  virtual void runStarted(RealValue /*current*/) {}
  // Reading k accepted: the temperature (°C) and the model's voltage (V).
  virtual void readingTaken(int /*k*/, std::string_view /*tC*/,
                            std::string_view /*U*/) {}
  // The accepted sample dimensions a, b and l (mm).
  virtual void dimensionsAccepted(RealValue /*a*/, RealValue /*b*/,
                                  RealValue /*l*/) {}
  // The rows of the results table, from reading 1 on.
  virtual void tableShown(const std::vector<TableRowText>& /*rows*/) {}
  // The plot as the graphics surface holds it while it is shown.
  virtual void plotShown(const Framebuffer& /*pixels*/) {}
  // The accepted points and Eg (eV) as the result line shows it.
  virtual void bandGapEvaluated(const PlotReadings& /*points*/,
                                std::string_view /*eg*/) {}
};

// A recorder that keeps nothing: the program as it runs without a record.
RunRecorder& NoRecord();
