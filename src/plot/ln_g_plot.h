#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "console/text_console.h"
#include "number/extended.h"
#include "plot/graph_surface.h"
#include "words/plot_words.h"

// One reading as the plot draws it: 1/T and ln G, loaded exactly from their
// stored values.
struct PlotPoint {
  Extended invT = 0;
  Extended lnG = 0;
};

// A pixel of the plot: signed 16-bit coordinates.
struct PlotPixel {
  int x = 0;
  int y = 0;
};

// v rounded to the nearest 32-bit integer, a half to the even neighbour.
// NaN and values that round outside 32 bits give INT32_MIN, the value the
// x87's own conversion gives for them.
std::int32_t RoundHalfEven32(Extended v);

// Where a reading is drawn: x = R(1000000 * 1/T - 2780) and
// y = 1000 - R(100 * ln G), each as its low 16 bits.
PlotPixel PlotPosition(const PlotPoint& point);

// The values a pixel of the plot stands for, those at its centre, where
// PlotPosition puts them: 1/T in 1/K for column x, ln G for row y.
double PlotInvTAt(int x);
double PlotLnGAt(int y);

// The plot phase: opens the surface, draws the axes, the scale and the
// broken line through `points` (from the last to the first), calls `shown`
// with the picture complete, waits for Esc and closes the surface. A
// surface that cannot be opened ends the program with exit code 1.
void ShowLnGPlot(GraphSurface& surface, TextConsole& console,
                 const PlotWords& words, const std::vector<PlotPoint>& points,
                 const std::function<void()>& shown = {});
