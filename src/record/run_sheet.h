#pragma once

#include <string>
#include <vector>

#include "record/record_context.h"
#include "run/run_recorder.h"

// What the record holds of one run for the report it makes of it: each
// value as the CSV has it (as the screens show it; six decimals where no
// screen formats it), each part empty until the run has taken it.
struct RunSheet {
  std::string number;  // of the run, in digits
  LocalTime started;
  std::string student;  // empty where unknown
  std::string current;  // I, mA
  struct Reading {
    std::string tC;
    std::string U;
  };
  std::vector<Reading> readings;
  std::vector<std::string> dimensions;  // a, b, l (mm)
  std::vector<TableRowText> table;
  std::vector<std::string> points;  // ln1, 1/T1, ln2, 1/T2
  std::string eg;                   // eV
};
