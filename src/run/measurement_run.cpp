/*
 * Takes one experiment through its phases in order, passing the readings from each to the next.
 * The count from the temperature series bounds the later loops, and the derived slots must be
 * filled before the table rows and the plot points read them.
 */
#include "run/measurement_run.h"

#include <vector>

#include "plot/ln_g_plot.h"
#include "run/band_gap.h"
#include "run/dimensions_entry.h"
#include "run/reading_series.h"
#include "run/results_table.h"
#include "run/temperature_series.h"

void MeasurementRun(RunIo& io, RealValue current) {
  io.recorder.runStarted(current);
  ReadingSeries series;
  const int n = TemperatureSeries(io, series, current);
  const SampleDimensions dimensions = EnterDimensions(io);
  io.recorder.dimensionsAccepted(dimensions.a, dimensions.b, dimensions.l);
  DeriveQuantities(series, n, current, dimensions);
  const std::vector<TableRowText> rows = TableRows(series, n);
  io.recorder.tableShown(rows);
  // Set before the table is shown, because that call does not return until Esc.
  io.state.enter(ExerciseState::in(ExerciseState::Phase::Table));
  ShowResultsTable(io.console, io.words.table, rows);

  std::vector<PlotPoint> points;
  points.reserve(static_cast<std::size_t>(n));
  // Slots count from 1, so reading j becomes the point at index j - 1.
  for (int j = 1; j <= n; ++j) {
    points.push_back({series.invT[j].value(), series.lnG[j].value()});
  }
  io.state.enter(ExerciseState::in(ExerciseState::Phase::Plot));
  ShowLnGPlot(io.surface, io.console, io.words.plot, points,
              [&] { io.recorder.plotShown(io.surface.pixels()); });

  BandGapEvaluation(io);
}
