#pragma once

#include <vector>

#include "console/extended.h"
#include "console/text_console.h"
#include "plot/graph_surface.h"

// One reading as the plot draws it: 1/T and ln G, loaded exactly from their
// stored values.
struct PlotPoint {
  Extended invT = 0;
  Extended lnG = 0;
};

// The plot phase: opens the surface, draws the axes, the scale and the
// broken line through `points` (from the last to the first), waits for Esc
// and closes the surface. A surface that cannot be opened ends the program
// with exit code 1.
void ShowLnGPlot(GraphSurface& surface, TextConsole& console,
                 const std::vector<PlotPoint>& points);
