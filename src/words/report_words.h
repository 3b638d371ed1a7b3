#pragma once

#include "words/text.h"

// Every word of the report the record makes of a run (the spreadsheet, the
// plot to print and the page to hand in). These go to documents, not to
// the PC's screen: they may hold what code page 866 has not (superscripts,
// dashes).
struct ReportWords {
  Text exercise;  // the exercise's title
  Text run;       // "run" before its number
  Text date;      // date and time of the run
  Text student;
  Text group;
  Text current;  // what I is
  Text table;    // the readings and the results table
  Text number;   // the rows' numbers
  Text tC;       // the columns' heads, with their units
  Text U;
  Text G;
  Text TK;
  Text invT;
  Text lnG;
  Text dimensions;  // the sample's a, b, l
  Text plot;        // the plot's title
  Text readings;    // the legend: the table's points
  Text line;        // the legend: the line through two points
  Text points;      // the two points read off the plot
  Text result;      // the band gap
  Text boltzmann;   // what k in the formula is
  Text noResult;    // a run that ended before Eg
  Text print;       // the page's button
  // Units.
  Text mA;
  Text mm;
  Text perK;  // 1/K
  Text eV;
};
