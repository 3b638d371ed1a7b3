#pragma once

#include <vector>

#include "console/text_console.h"
#include "number/real_value.h"
#include "run/dimensions_entry.h"
#include "run/reading_series.h"
#include "run/run_recorder.h"
#include "words/table_words.h"

// G, lnG and invT of readings 1..n from the voltages, the current and the
// dimensions: three passes, each value stored before the next pass reads it.
void DeriveQuantities(ReadingSeries& series, int n, RealValue current,
                      const SampleDimensions& dimensions);

// The table's rows for readings 1..n, each value as the table shows it.
std::vector<TableRowText> TableRows(const ReadingSeries& series, int n);

// The table screen with `rows`; waits for Esc.
void ShowResultsTable(TextConsole& console, const TableWords& words,
                      const std::vector<TableRowText>& rows);
