#pragma once

#include <string>

#include "record/run_sheet.h"
#include "words/report_words.h"

// The run's plot of ln G against 1/T as a picture to print (SVG, no XML
// declaration, so that a page can hold it as it is): white ground, a
// framed area with ticks and labels where their values lie, the table's
// points marked, the straight line through the two points the student
// read, those points marked and labelled with their values, Eg beside,
// the axes named with units. Empty before the run has a table.
std::string RunPlotSvg(const RunSheet& run, const ReportWords& words);
