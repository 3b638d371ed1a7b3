#pragma once

#include "console/real_value.h"
#include "console/text_console.h"
#include "run/dimensions_entry.h"
#include "run/reading_series.h"
#include "run/run_recorder.h"

// G, lnG and invT of readings 1..n from the voltages, the current and the
// dimensions: three passes, each value stored before the next pass reads it.
void DeriveQuantities(ReadingSeries& series, int n, RealValue current,
                      const SampleDimensions& dimensions);

// Row j of the table, each value as the table shows it.
TableRowText FormatTableRow(const ReadingSeries& series, int j);

// The table of readings 1..n; waits for Esc.
void ShowResultsTable(TextConsole& console, const ReadingSeries& series, int n);
