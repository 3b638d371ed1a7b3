#pragma once

#include <string>

#include "record/run_sheet.h"
#include "words/report_words.h"

// The run as a spreadsheet (Office Open XML, .xlsx) of one sheet: the
// title with the date and time, the student, the current, the readings and
// the table side by side (one row a reading, headers with units), the
// dimensions, the two points and Eg. Every value is a number cell holding
// the record's text of it, shown with the decimals the screens give it.
// The archive is dated as the run.
std::string RunWorkbook(const RunSheet& run, const ReportWords& words);
