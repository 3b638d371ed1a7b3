#pragma once

#include <string>
#include <string_view>

#include "record/run_sheet.h"
#include "words/words.h"

// The run as one page to hand in, in `words`' language (HTML, self-contained,
// A4 portrait in print, black on white): the exercise, date and time, the
// student's line (the name where known), the current, the table, the
// dimensions, the plot `svg` (RunPlotSvg's, held inline; none when empty), the
// two points, the formula with the numbers put in, and Eg; without Eg, a line
// that says it was not computed.
std::string RunReportPage(const RunSheet& run, const Words& words,
                          std::string_view svg);
